// Stands in for <recastnavigation/DetourNavMesh.h> outside the layer that wraps it.
#error "<recastnavigation/DetourNavMesh.h> belongs to engine/nav: use the engine's own types here"
