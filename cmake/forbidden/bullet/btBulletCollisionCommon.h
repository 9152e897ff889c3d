// Stands in for <btBulletCollisionCommon.h> outside the layer that wraps it.
#error "<btBulletCollisionCommon.h> belongs to engine/physics: use the engine's own types here"
