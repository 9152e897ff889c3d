// Stands in for <GLES3/gl3.h> outside the layer that wraps it.
#error "<GLES3/gl3.h> belongs to engine/render's OpenGL driver: use the engine's own types here"
