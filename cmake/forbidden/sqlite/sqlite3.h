// Stands in for <sqlite3.h> outside the layer that wraps it.
#error "<sqlite3.h> belongs to engine/store: use the engine's own types here"
