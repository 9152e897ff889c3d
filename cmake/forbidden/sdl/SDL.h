// Stands in for <SDL.h> outside the layer that wraps it.
#error "<SDL.h> belongs to engine/platform: use the engine's own types here"
