// Stands in for <recastnavigation/DetourCrowd.h> outside the layer that wraps it.
#error "<recastnavigation/DetourCrowd.h> belongs to engine/nav: use the engine's own types here"
