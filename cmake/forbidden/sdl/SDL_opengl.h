// Stands in for <SDL_opengl.h> outside the layer that wraps it.
#error "<SDL_opengl.h> belongs to engine/platform: use the engine's own types here"
