// Stands in for <SDL2/SDL_mixer.h> outside the layer that wraps it.
#error "<SDL2/SDL_mixer.h> belongs to engine/audio/mixer: use the engine's own types here"
