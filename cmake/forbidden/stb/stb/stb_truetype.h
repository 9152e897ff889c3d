// Stands in for <stb/stb_truetype.h> outside the layer that wraps it.
#error "<stb/stb_truetype.h> belongs to engine/render: use the engine's own types here"
