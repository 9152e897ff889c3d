// Stands in for <Recast.h> outside the layer that wraps it.
#error "<Recast.h> belongs to engine/nav: use the engine's own types here"
