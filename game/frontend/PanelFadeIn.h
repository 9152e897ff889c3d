#pragma once
#include "engine/core/Component.h"

// Fades its panel image to half opacity each time the panel is shown.
class PanelFadeIn final : public engine::Component {
private:
    void OnEnable() override;
};
