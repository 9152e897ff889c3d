#pragma once
#include "engine/core/Component.h"

// Hides an alert a set time after it is shown.
class AlertDisable final : public engine::Component {
public:
    float timeToActiveFalse = 0.0f;

protected:
    void OnEnable() override;
};
