#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

// The splash screen: types its wait message, then loads the menu.
class LoadingSplash final : public engine::Component {
public:
    engine::Text* typingText = nullptr;
    float typingDelay = 0.2f;
    std::string typingWord = "Please wait loading game assets!";

    engine::Sequence LoadingStart();

private:
    void OnStart() override;
};
