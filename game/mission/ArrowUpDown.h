#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Scrollbar;
}

// Up and down arrows beside a scrolling list, shown by where the list is scrolled.
class ArrowUpDown final : public engine::Component {
public:
    engine::Scrollbar* scrollBar = nullptr;  // 0 at one end, 1 at the other
    engine::GameObject* upArrow = nullptr;
    engine::GameObject* downArrow = nullptr;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Show(bool up, bool down);
};
