#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The map carousel's purchase pop-up: "Yes" buys the entry shown, "No" closes it.
class buyPopUP final : public engine::Component {
public:
    engine::GameObject* dogSelection = nullptr;

    void BtnController(std::string_view btnName);
};
