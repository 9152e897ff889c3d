#include "scenes/WeaponStorePanel.h"

#include "game/frontend/Panels.h"
#include "game/progress/ClickSound.h"
#include "scenes/Ui.h"

namespace scenes {

using namespace ui;

engine::GameObject& BuildWeaponStorePanel(engine::GameObject& canvas, const WeaponStoreWiring& wiring) {
    auto& store = FullPanel(canvas, "WeaponStore", colors::Background);
    auto& title = Label(store, "Title", "Weapon Store", {0, 24, 600, 60}, Anchor::Top, 44);
    title.bold = true;
    auto& card = Panel(store, "StarterRifle", {0, -20, 520, 300}, Anchor::Center, colors::PanelFill);
    Label(card, "Name", "Starter Rifle", {0, 40, 480, 50}, Anchor::Top, 38);
    Label(card, "State", "Equipped", {0, 110, 480, 40}, Anchor::Top, 30, engine::Text::Align::Center,
          colors::Primary);
    Label(card, "Note", "Free for every hunter", {0, 40, 480, 36}, Anchor::Bottom, 24,
          engine::Text::Align::Center, colors::MutedText);

    auto& back = MakeButton(store, "Back", "BACK", {24, 20, 160, 56}, Anchor::TopLeft, colors::Secondary);
    back.AddListener([&store, wiring] {
        sound::PlayClick(wiring.btnSound);
        frontend::Show(wiring.mainMenu, true);
        store.SetActive(false);
    });
    auto& next =
        MakeButton(store, "BtnNext", "NEXT", {40, 40, 260, 80}, Anchor::BottomRight, colors::Primary, 36);
    next.AddListener([&store, wiring] {
        sound::PlayClick(wiring.btnSound);
        frontend::Show(wiring.levelSelection, true);
        store.SetActive(false);
    });
    store.SetActive(false);
    return store;
}

}  // namespace scenes
