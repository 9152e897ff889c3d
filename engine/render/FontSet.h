#pragma once
#include <memory>

#include "engine/core/Logbook.h"
#include "engine/render/Font.h"

namespace engine {

// The fonts texts get when they name none: DejaVu Sans and its bold face from the assets, both loaded
// the first time a text needs either (one log line for a file that does not load; a missing bold face
// falls back to the regular one).
class FontSet {
public:
    explicit FontSet(Logbook& log) : log_(&log) {}

    Font* Regular();
    Font* Bold();

private:
    Logbook* log_;
    bool tried_ = false;
    std::unique_ptr<Font> regular_, bold_;
};

}  // namespace engine
