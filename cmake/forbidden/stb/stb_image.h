// Stands in for <stb_image.h> outside the layer that wraps it.
#error "<stb_image.h> belongs to engine/render: use the engine's own types here"
