// Stands in for <DetourNavMesh.h> outside the layer that wraps it.
#error "<DetourNavMesh.h> belongs to engine/nav: use the engine's own types here"
