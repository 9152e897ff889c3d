// Stands in for <DetourCrowd.h> outside the layer that wraps it.
#error "<DetourCrowd.h> belongs to engine/nav: use the engine's own types here"
