// Stands in for <DetourNavMeshQuery.h> outside the layer that wraps it.
#error "<DetourNavMeshQuery.h> belongs to engine/nav: use the engine's own types here"
