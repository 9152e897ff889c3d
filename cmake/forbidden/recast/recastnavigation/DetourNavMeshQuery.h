// Stands in for <recastnavigation/DetourNavMeshQuery.h> outside the layer that wraps it.
#error "<recastnavigation/DetourNavMeshQuery.h> belongs to engine/nav: use the engine's own types here"
