/*
 * Declares a screen whose lists are matched by index: a map's tab, lock and picture share its
 * code, and a level button shares its slot with its number label. Selection and page are
 * references into progress::CrossScreen, so writing them here changes them for other screens too.
 */
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/progress/CrossScreen.h"

// The level screen: map tabs, locked or open, and a page of level buttons of the selected map.
class LevelSelection_Script final : public engine::Component {
public:
    // Class-wide selection: the map's scene name and its page offset, kept across scene loads.
    static inline std::string& loadedLevelName = progress::CrossScreen::loadedLevelName;
    static inline int& levelno = progress::CrossScreen::levelno;

    // Pages join up without gaps or repeats when there are 15 level buttons: offset 15 then shows
    // levels 16 to 30.
    static constexpr int kPageStep = 15;

    engine::GameObject* loading = nullptr;
    engine::GameObject* menuObj = nullptr;
    engine::GameObject* levelObj = nullptr;
    std::vector<engine::Button*> de_scene_level;
    std::vector<engine::Text*> de__level_number;
    engine::AudioSource* btnSound = nullptr;
    engine::Text* TotalCoins = nullptr;
    // Zero-based level of the open slot RefreshSlots handled last, not the player's pick.
    int curlevelno = 0;
    int unlockMax = 0;
    // Entry 0 is for open maps that are not selected, entry 1 for the selected one.
    std::array<engine::TextureRef, 2> sceneButtonSelect;
    std::vector<engine::Button*> scene;
    std::vector<engine::GameObject*> locked;
    std::vector<engine::Image*> SelectedSprite;
    // Entry 0 is for ordinary open levels, entry 1 for the one matching the stored last level.
    std::array<engine::TextureRef, 2> curlevelSprite;

    void BtnController(std::string_view btnName);
    void BtnLevelController(std::string_view btnName);
    void btnNext();
    void btnPrevious();
    void btnBack();
    void Back();
    void LevelSetting();
    void FindButtonClicked();
    void FindButtonClickedName();
    void ButtonClick();

private:
    void OnEnable() override;
    void OnUpdate() override;
    void RefreshSlots();
    void ChooseMap(int code);
    engine::Sequence LevelPick();
};
