// Stands in for <SDL2/SDL_opengl.h> outside the layer that wraps it.
#error "<SDL2/SDL_opengl.h> belongs to engine/platform: use the engine's own types here"
