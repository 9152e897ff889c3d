// Stands in for <stb_image_write.h> outside the layer that wraps it.
#error "<stb_image_write.h> belongs to engine/render: use the engine's own types here"
