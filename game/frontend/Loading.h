#pragma once
#include "engine/core/Component.h"

// A loading spinner: turns its object clockwise, one degree a frame.
class Loading final : public engine::Component {
private:
    void OnUpdate() override;
};
