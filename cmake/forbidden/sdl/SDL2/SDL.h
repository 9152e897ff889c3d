// Stands in for <SDL2/SDL.h> outside the layer that wraps it.
#error "<SDL2/SDL.h> belongs to engine/platform: use the engine's own types here"
