// Stands in for <bullet/btBulletDynamicsCommon.h> outside the layer that wraps it.
#error "<bullet/btBulletDynamicsCommon.h> belongs to engine/physics: use the engine's own types here"
