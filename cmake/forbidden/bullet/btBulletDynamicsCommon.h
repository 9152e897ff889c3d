// Stands in for <btBulletDynamicsCommon.h> outside the layer that wraps it.
#error "<btBulletDynamicsCommon.h> belongs to engine/physics: use the engine's own types here"
