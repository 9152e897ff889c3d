// Stands in for <GL/gl.h> outside the layer that wraps it.
#error "<GL/gl.h> belongs to engine/render's OpenGL driver: use the engine's own types here"
