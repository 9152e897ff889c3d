// Stands in for <bullet/btBulletCollisionCommon.h> outside the layer that wraps it.
#error "<bullet/btBulletCollisionCommon.h> belongs to engine/physics: use the engine's own types here"
