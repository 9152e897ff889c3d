// Stands in for <stb/stb_image_write.h> outside the layer that wraps it.
#error "<stb/stb_image_write.h> belongs to engine/render: use the engine's own types here"
