#pragma once
#include <string>

#include "engine/core/Component.h"

// The level screen. (Grows with the front end.)
class LevelSelection_Script : public engine::Component {
public:
    // Class-wide selection: the map's scene name and its page offset, kept across scene loads.
    static std::string loadedLevelName;
    static int levelno;
};
