/*
 * Runs the map tabs and level buttons from the saved preferences. Enabling the screen restores the
 * chosen map and its page; picking a map or turning a page saves the choice first and then redraws
 * from the store, so that order matters. Level indexes in the store count from 0, while the labels
 * count from 1. Picking a level stores its label number, shows the loading panel, asks for an
 * interstitial and loads the briefing scene.
 */
#include "game/frontend/LevelSelection_Script.h"

#include <charconv>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/AdManager.h"
#include "game/frontend/MapTable.h"
#include "game/frontend/Panels.h"
#include "game/progress/ClickSound.h"
#include "game/progress/Coins.h"
#include "game/progress/Keys.h"

using frontend::Show;

namespace {
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    // The whole text must be a number: "12" parses, while "", "12a", " 12" and values beyond int
    // give nothing.
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (err != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

template <typename T>
T* At(const std::vector<T*>& items, size_t i) {
    // The lists set side by side may differ in length; a missing entry comes back as null, just
    // like an unset one, so one test covers both.
    return i < items.size() ? items[i] : nullptr;
}

void SetLook(engine::Button* button, const engine::TextureRef& sprite) {
    if (!button) return;
    if (auto* image = button->gameObject().GetComponent<engine::Image>()) image->sprite = sprite;
}
}  // namespace

void LevelSelection_Script::OnEnable() {
    auto& prefs = engine::Prefs();
    // Map 0 is unlocked before the loop reads the flags, so there is an open map even when the
    // store is empty.
    prefs.SetInt(keys::SceneUnlock(0), 1);
    const int stored = prefs.GetInt(keys::SceneSelected);
    for (size_t i = 0; i < scene.size(); ++i) {
        const int code = static_cast<int>(i);
        const int unlock = prefs.GetInt(keys::SceneUnlock(code));
        if (unlock == 1) {
            if (scene[i]) scene[i]->SetInteractable(true);
            Show(At(locked, i), false);
            if (auto* look = At(SelectedSprite, i)) look->sprite = sceneButtonSelect[code == stored ? 1 : 0];
            engine::Log("selected" + std::to_string(code) + std::to_string(unlock));
        } else {
            Show(At(locked, i), true);
            if (scene[i]) scene[i]->SetInteractable(false);
        }
    }
    curlevelno = 0;
    // A stored code without a scene name keeps the name already loaded, and the page is then read
    // for that map.
    if (auto name = maps::SceneName(stored))
        loadedLevelName = *name;
    else
        engine::Log("isScene_Selected " + std::to_string(stored) + " names no map; keeping " +
                    loadedLevelName);
    levelno = prefs.GetInt(keys::LevelPage(loadedLevelName));
    LevelSetting();
}

void LevelSelection_Script::OnUpdate() {
    // The balance is read again on every update, so code that changes the coins need not notify
    // this label.
    if (TotalCoins) TotalCoins->SetText(std::to_string(coins::Balance()));
}

void LevelSelection_Script::LevelSetting() {
    // Index 0 is level 1, so the first level of a displayed map is open. This has to precede
    // RefreshSlots, which reads the flag.
    engine::Prefs().SetInt(keys::LevelUnlocked(loadedLevelName, 0), 1);
    RefreshSlots();
}

void LevelSelection_Script::RefreshSlots() {
    auto& prefs = engine::Prefs();
    for (size_t i = 0; i < de_scene_level.size(); ++i) {
        engine::Button* button = de_scene_level[i];
        engine::Text* label = At(de__level_number, i);
        const int n = prefs.GetInt(keys::LevelPage(loadedLevelName));
        const int slot = static_cast<int>(i);
        if (label) label->SetText(std::to_string(n + slot + 1));
        // With a page offset of 15, slot 2 is labelled 18 and its lock is stored under index 17. A
        // locked slot still gets its number but keeps the sprite it had.
        if (prefs.GetInt(keys::LevelUnlocked(loadedLevelName, n + slot)) != 1) {
            if (button) button->SetInteractable(false);
            continue;
        }
        // The label is read back, so the slot's level is whatever the page shows.
        const auto shown = label ? ParseInt(label->text()) : std::nullopt;
        if (!shown || !button) {
            engine::Log("level slot " + std::to_string(slot) + " has no number label");
            continue;
        }
        curlevelno = *shown - 1;
        unlockMax = prefs.GetInt(keys::LastLevel(loadedLevelName));
        // If the last level is 17, the slot labelled 18 is the current one. The button's object
        // name gives its place counting from 1, so "3" marks entry 2 with the second sprite. From
        // here unlockMax holds that place, until the next open slot loads it again.
        if (curlevelno == unlockMax) {
            const auto number = ParseInt(button->gameObject().name());
            if (number && *number >= 1 && *number <= static_cast<int>(de_scene_level.size())) {
                unlockMax = *number - 1;
                SetLook(de_scene_level[static_cast<size_t>(unlockMax)], curlevelSprite[1]);
            } else {
                engine::Log("level button '" + button->gameObject().name() +
                            "' is not named by its slot number");
            }
        } else {
            SetLook(button, curlevelSprite[0]);
        }
        button->SetInteractable(true);
        engine::Log("curlevelno " + std::to_string(curlevelno) + " " + std::to_string(unlockMax));
    }
}

void LevelSelection_Script::btnNext() {
    ButtonClick();
    // The limit applies to the offset before the step: 990 still moves to 1005, and there paging
    // stops.
    if (levelno <= 999) {
        auto& prefs = engine::Prefs();
        levelno = prefs.GetInt(keys::LevelPage(loadedLevelName)) + kPageStep;
        // RefreshSlots takes the offset from the store, not from levelno, so both must be written
        // before it runs.
        prefs.SetInt(keys::LevelPage(loadedLevelName), levelno);
    }
    RefreshSlots();
}

void LevelSelection_Script::btnPrevious() {
    ButtonClick();
    // Counted from 0 in steps of 15, the offset goes back from 15 to 0 and stays there.
    if (levelno >= 2) {
        auto& prefs = engine::Prefs();
        levelno = prefs.GetInt(keys::LevelPage(loadedLevelName)) - kPageStep;
        prefs.SetInt(keys::LevelPage(loadedLevelName), levelno);
    }
    RefreshSlots();
}

void LevelSelection_Script::ChooseMap(int code) {
    auto& prefs = engine::Prefs();
    // The selection is stored before FindButtonClicked, which reads it back to decide which tab
    // looks selected.
    prefs.SetInt(keys::SceneSelected, code);
    // The code must have a scene name, as the result is dereferenced without a test; BtnController
    // passes codes found by maps::CodeOf.
    loadedLevelName = *maps::SceneName(code);
    // The page key contains the map's name, so a map comes back on the page where it was left.
    levelno = prefs.GetInt(keys::LevelPage(loadedLevelName));
    FindButtonClicked();
    LevelSetting();
}

void LevelSelection_Script::BtnController(std::string_view btnName) {
    if (const auto code = maps::CodeOf(btnName)) {
        ChooseMap(*code);
    } else if (btnName == "Play") {
        ButtonClick();
    } else if (btnName == "Back") {
        ButtonClick();
        Show(menuObj, true);
        // The menu is shown before this screen's own object is switched off.
        gameObject().SetActive(false);
    }
    engine::Log("scene name" + loadedLevelName);
}

void LevelSelection_Script::BtnLevelController(std::string_view btnName) {
    const auto slot = ParseInt(btnName);
    // The argument counts slots from 0, unlike the object names read in RefreshSlots. A negative,
    // oversized or non-numeric slot ends in the log below, with no level stored and no scene
    // loaded.
    engine::Text* label = slot && *slot >= 0 ? At(de__level_number, static_cast<size_t>(*slot)) : nullptr;
    const auto level = label ? ParseInt(label->text()) : std::nullopt;
    if (!level) {
        engine::Log("BtnLevelController: '" + std::string(btnName) + "' is no level slot");
        return;
    }
    engine::Log("level: " + std::to_string(*level));
    // The label number is stored as it stands, so slot 2 on the page at offset 15 stores level 18;
    // the briefing looks up its table with this value.
    engine::Prefs().SetInt(keys::SelectLevel, *level);
    engine::Log("level: " + std::to_string(engine::Prefs().GetInt(keys::SelectLevel)));
    StartSequence(LevelPick());
}

engine::Sequence LevelSelection_Script::LevelPick() {
    ButtonClick();
    Show(loading, true);
    co_await engine::Wait(0.5);
    // Nothing is awaited between the ad call and the scene load, so the load does not depend on an
    // ad being ready.
    CorvaneGames::AdManager::ShowInterstitial();
    engine::Engine::Current().LoadScene("LevelObjective");
}

void LevelSelection_Script::btnBack() {
    ButtonClick();
    Show(menuObj, true);
    Show(levelObj, false);
}

void LevelSelection_Script::Back() {
    ButtonClick();
    engine::Engine::Current().LoadScene("Menu");
}

void LevelSelection_Script::FindButtonClicked() {
    auto& prefs = engine::Prefs();
    const int stored = prefs.GetInt(keys::SceneSelected);
    for (size_t i = 0; i < scene.size(); ++i) {
        const int code = static_cast<int>(i);
        const int unlock = prefs.GetInt(keys::SceneUnlock(code));
        // Locked tabs are passed over and keep the sprite they had; the open ones are repainted,
        // so the old selection loses its mark.
        if (unlock != 1) continue;
        if (auto* look = At(SelectedSprite, i)) look->sprite = sceneButtonSelect[code == stored ? 1 : 0];
        engine::Log("selected" + std::to_string(code) + std::to_string(unlock));
    }
}

void LevelSelection_Script::FindButtonClickedName() {
    const int stored = engine::Prefs().GetInt(keys::SceneSelected);
    for (size_t i = 0; i < scene.size(); ++i)
        if (scene[i]) scene[i]->SetInteractable(static_cast<int>(i) != stored);
}

void LevelSelection_Script::ButtonClick() {
    sound::PlayClick(btnSound);
}
