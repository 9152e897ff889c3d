#pragma once
#include "engine/core/Component.h"

// Fades its panel image out each time the panel is shown.
class PanelFadeOut final : public engine::Component {
private:
    void OnEnable() override;
};
