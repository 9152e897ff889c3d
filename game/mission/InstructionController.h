#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The tutorial: it hides every control but movement and the skip button, shows one instruction at a
// time and reveals the next control a few seconds after the player touches the current one.
class InstructionController final : public engine::Component {
public:
    // Instruction panels, one per step.
    engine::GameObject *moveObj = nullptr, *rotateObj = nullptr, *cronchObj = nullptr, *jumpObj = nullptr,
                       *grenadeObj = nullptr, *shootObj = nullptr, *pickObj = nullptr, *reloadObj = nullptr,
                       *zoomObj = nullptr, *switchObj = nullptr, *runObj = nullptr, *thanksObj = nullptr;
    // On-screen controls.
    engine::GameObject *moveBtn = nullptr, *rotateBtn = nullptr, *cronchBtn = nullptr, *jumpBtn = nullptr,
                       *grenadeBtn = nullptr, *shootBtn = nullptr, *pickBtn = nullptr, *reloadBtn = nullptr,
                       *zoomBtn = nullptr, *switchBtn = nullptr, *runBtn = nullptr, *autoFire = nullptr,
                       *healthBtn = nullptr, *pauseBtn = nullptr, *skipBtn = nullptr;
    // Mission HUD.
    engine::GameObject *enemyCountBg = nullptr, *timerBg = nullptr;

    // The pointer event of the last touch that began.
    struct PointerEventData {
        glm::vec2 position{0.0f};
    };
    PointerEventData m_PointerEventData;

    // Stores the tutorial as done and loads the map scene again for the real mission.
    void Procced();

    void Move();
    void Rotate();
    void Cronch();
    void Jump();
    void Shoot();
    void Reload();
    void Pick();
    void Switch();
    void Zoom();
    void Run();
    void Grenade();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Sequence Reveal(double wait, engine::GameObject* hide, engine::GameObject* show,
                            engine::GameObject* alsoShow);
    void StartStep(double wait, engine::GameObject* hide, engine::GameObject* show,
                   engine::GameObject* alsoShow = nullptr);
};
