// Stands in for <recastnavigation/Recast.h> outside the layer that wraps it.
#error "<recastnavigation/Recast.h> belongs to engine/nav: use the engine's own types here"
