#pragma once
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"

class InstructionController;

namespace touch {
class Bindings;
}

// The tutorial for every input, beside InstructionController (which keeps the touch rules): each
// step's instruction names the control of the input in use (the on-screen control with a picture on
// it, the keys and the mouse, or the gamepad's buttons), and doing the step's action with the keys,
// the mouse or the gamepad starts the step as a touch on its control does. An action starts its step
// only while the step's instruction and control are shown, once per showing.
class InstructionInputs final : public engine::Component {
public:
    enum class Step { Move, Rotate, Cronch, Jump, Grenade, Shoot, Pick, Reload, Zoom, Switch, Run, Count };
    struct StepView {
        Step step = Step::Move;
        engine::GameObject* panel = nullptr;    // the step's instruction
        engine::GameObject* control = nullptr;  // the on-screen control a touch starts it with
        engine::Text* touchText = nullptr;      // names the on-screen control
        engine::Text* inputText = nullptr;      // names the keys and mouse or the gamepad's buttons
        engine::GameObject* picture = nullptr;  // the sign on the on-screen control
    };

    InstructionController* tutorial = nullptr;
    std::vector<StepView> steps;
    engine::Text* skipHint = nullptr;  // beside the skip button: its key or pad button

    // The instruction for the keyboard and mouse or the gamepad, with the player's bindings.
    static std::string InputText(Step step, engine::InputDevice device, const touch::Bindings& bindings,
                                 bool mouseCaptured);

private:
    void OnUpdate() override;
    void ShowTexts(engine::InputDevice device);
    bool ActionBegan(Step step) const;

    std::array<bool, static_cast<size_t>(Step::Count)> started_{};
    glm::vec2 lastMove_{0.0f}, lastLook_{0.0f};
};
