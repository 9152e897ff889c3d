// Stands in for <epoxy/gl.h> outside the layer that wraps it.
#error "<epoxy/gl.h> belongs to engine/render's OpenGL driver: use the engine's own types here"
