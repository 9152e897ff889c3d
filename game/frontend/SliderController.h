/*
 * Declares a component whose panel and label pointers may stay null, since its handlers check them
 * before use.
 */
#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

// The menu scene's second coin label and its small reward panels.
class SliderController final : public engine::Component {
public:
    engine::GameObject* gos_Menu = nullptr;
    engine::GameObject* gos_DogSelection = nullptr;
    engine::GameObject* gos_watchVideo = nullptr;
    engine::GameObject* gos_Cong = nullptr;
    engine::GameObject* gos_buyFailPanel = nullptr;
    engine::GameObject* gos_VideoNotAvaiable = nullptr;
    engine::Text* totalScore = nullptr;

    void VideoDialogue();
    void WatchVideo(std::string_view bonusPoints);
    void Congratulaion();
    void CloseDialogue();
    void VideoNotShow();

private:
    void OnStart() override;
    void OnUpdate() override;
    // The last whole number WatchVideo accepted; a new one replaces it instead of adding to it,
    // and the coin balance isn't touched.
    int cashAdded = 0;
};
