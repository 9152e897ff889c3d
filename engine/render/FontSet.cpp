/*
 * Loads both default faces together on first demand; tried_ is set beforehand, so a failed load is
 * not repeated by later calls.
 */
#include "engine/render/FontSet.h"

#include "engine/core/AssetFolder.h"

namespace engine {

Font* FontSet::Regular() {
    if (!tried_) {
        tried_ = true;
        regular_ = Font::Load(AssetPath("fonts/DejaVuSans.ttf"), *log_);
        bold_ = Font::Load(AssetPath("fonts/DejaVuSans-Bold.ttf"), *log_);
    }
    return regular_.get();
}

Font* FontSet::Bold() {
    Font* regular = Regular();
    return bold_ ? bold_.get() : regular;
}

}  // namespace engine
