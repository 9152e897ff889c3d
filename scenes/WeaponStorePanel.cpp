/*
 * Builds the hidden weapon store screen once and hands the parts that change later to a
 * `WeaponManager` on the store's root object. `BuildWeaponStorePanel` first creates that manager,
 * then four tab buttons with a panel each, and then fills the panels with weapon cards, item cards
 * and the coin page. Presses travel back through listeners that call the manager with a name or an
 * index written as text. The manager's lists are matched by position, so the order in which tabs
 * and cards are built is part of the contract.
 */
#include "scenes/WeaponStorePanel.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/mission/KitSeams.h"
#include "game/mission/MyGame_Script.h"
#include "game/shop/WeaponManager.h"
#include "kits/shooter/KitCardPicture.h"
#include "kits/shooter/KitFactory.h"
#include "kits/shooter/KitWeaponStats.h"
#include "scenes/ScrollArrows.h"
#include "scenes/ShopCatalogue.h"
#include "scenes/WidgetBuilder.h"

namespace scenes {

namespace {

using namespace ui;

// Weapon cards per tab, and the card grid.
constexpr int kPerTab = 4;
constexpr float kCardWidth = 280, kCardHeight = 420, kCardGap = 20;

// Centres a row of cards in the 1200 wide content area and returns the place of one of them. Four
// columns take 4 * 280 + 3 * 20 = 1180, so the first card starts at 10 and the last at 910, ending
// at 1190. Three columns take 880 and start at 160, 460 and 760. `column` counts from zero and
// must stay below `columns`, or the card leaves the row.
Rect CardRect(int column, int columns) {
    const auto count = static_cast<float>(columns);
    const float row = count * kCardWidth + (count - 1) * kCardGap;
    return {(1200 - row) * 0.5f + static_cast<float>(column) * (kCardWidth + kCardGap), 10, kCardWidth,
            kCardHeight};
}

// The foot of a card: its price, and its buy button, which clicks and then buys.
struct CardFoot {
    engine::Text* price;
    engine::Button* button;
    engine::Text* caption;
};
// Shared by weapon and item cards, which differ only in the action passed as `buy`. The pointers
// in the result do not own anything: the objects belong to the scene, and the callers store them
// in the manager's lists.
CardFoot PriceAndBuy(const WidgetBuilder& b, GameObject& card, int price, std::string buttonName,
                     WeaponManager& m, std::function<void()> buy) {
    auto& priceText = b.Label(card, "Price", {10, 276, 260, 40}, Anchor::TopLeft, std::to_string(price),
                              {.size = 30, .colour = b.colours().accent});
    auto& button = b.Button(card, std::move(buttonName), {40, 336, 200, 60}, Anchor::TopLeft, "Buy",
                            b.colours().primary);
    // `buy` is moved into the listener because it has to outlive this call. The manager is held by
    // reference, which works because it sits on the store object that also holds the card.
    button.AddListener([&m, buy = std::move(buy)] {
        m.ButtonClick();
        buy();
    });
    // The caption can be looked up here because the button was made with the text "Buy"; a button
    // made with an empty caption would give null.
    return {&priceText, &button, b.CaptionOf(button)};
}

// The light the cards' guns are pictured in: a bright studio, the key light from above the camera's
// side, no fog.
void PictureLight(engine::Scene& scene) {
    // Neither object is given the store as its parent, so hiding the store panel does not hide
    // them with it.
    auto& look = scene.CreateObject("Card Look").AddComponent<engine::RenderSettings>();
    look.ambientLight = glm::vec3(0.75f, 0.77f, 0.82f);
    look.groundColor = glm::vec3(0.4f, 0.4f, 0.42f);
    auto& key = scene.CreateObject("Card Light");
    key.transform().SetRotation(engine::LookRotation(glm::normalize(glm::vec3(-0.6f, -0.7f, -0.4f))));
    key.AddComponent<engine::Light>().intensity = 1.5f;
}

// Builds one weapon's card and registers its changeable parts with the manager. `index` picks the
// weapon in the catalogue, its figures and its kit slot, while `column` only decides where the
// card stands in its tab.
void WeaponCard(const WidgetBuilder& b, WeaponManager& m, GameObject& tab, int index, int column) {
    const Palette& c = b.colours();
    const ShopWeapon& w = kShopWeapons[static_cast<size_t>(index)];
    const kit::WeaponStats& fires = StatsOfStoreWeapon(index);
    auto& card =
        b.Panel(tab, "Weapon" + std::to_string(index), CardRect(column, kPerTab), Anchor::TopLeft, c.panel);
    // The gun itself, as the player will hold it, rendered at twice the card's size for sharp edges.
    const kit::CardPicture gun =
        kit::BuildCardPicture(tab.scene(), KitSlotOfStoreWeapon(index), index, 2 * 240, 2 * 96);
    // The picture needs the texture from `gun`, and the painter needs the object showing it, so
    // the link back can only be made once the picture exists.
    gun.painter->shownBy =
        &b.Picture(card, "Picture", {20, 16, 240, 96}, Anchor::TopLeft, gun.texture, kUntinted, true)
             .gameObject();
    b.Label(card, "Name", {10, 122, 260, 36}, Anchor::TopLeft, std::string(w.name),
            {.size = 26, .bold = true});
    const TextStyle figure{.size = 22, .colour = c.mutedText};
    b.Label(card, "Damage", {10, 168, 260, 28}, Anchor::TopLeft, DamageLine(fires), figure);
    b.Label(card, "FireRate", {10, 198, 260, 28}, Anchor::TopLeft, FireRateLine(fires), figure);
    b.Label(card, "Magazine", {10, 228, 260, 28}, Anchor::TopLeft, MagazineLine(fires), figure);
    // `index` is captured by value since the parameter is gone by the time the button is pressed.
    // The same number ends the button's name, so weapon 2 gets "PurchaseWeapons2" and buys with
    // "2".
    auto foot = PriceAndBuy(b, card, w.price, "PurchaseWeapons" + std::to_string(index), m,
                            [&m, index] { m.PurchaseWeapons(std::to_string(index)); });
    // These four lists grow together, one entry per card. Cards are built in rising index order
    // from empty lists, so position 5 in each belongs to weapon 5; skipping or reordering a card
    // would pair a price with another weapon's button.
    m.WeaponText.push_back(foot.price);
    m.WeaponPrice.push_back(w.price);
    m.ButtonText.push_back(foot.caption);
    m.weapons.push_back(foot.button);
}

// The item's index doubles as its column in a row of three. Indexes 0 to 2 fit; index 3 would
// start at 1060 and end at 1340, past the 1200 wide content area.
void ItemCard(const WidgetBuilder& b, WeaponManager& m, GameObject& tab, int index) {
    const Palette& c = b.colours();
    const ShopItem& item = kShopItems[static_cast<size_t>(index)];
    auto& card = b.Panel(tab, "Item" + std::to_string(index), CardRect(index, 3), Anchor::TopLeft, c.panel);
    b.Picture(card, "Picture", {90, 16, 100, 100}, Anchor::TopLeft, DrawItem(index), kUntinted, true);
    b.Label(card, "Name", {10, 130, 260, 36}, Anchor::TopLeft, std::string(item.name),
            {.size = 26, .bold = true});
    b.Label(card, "Gives", {10, 176, 260, 28}, Anchor::TopLeft, std::string(item.gives),
            {.size = 22, .colour = c.mutedText});
    auto foot = PriceAndBuy(b, card, item.price, "PurchaseHealths" + std::to_string(index), m,
                            [&m, index] { m.PurchaseHealths(std::to_string(index)); });
    // As with the weapons, an item's position in these lists has to equal the index its button
    // passes to `PurchaseHealths`.
    m.HealthText.push_back(foot.price);
    m.HealthPrice.push_back(item.price);
    m.healthButtonText.push_back(foot.caption);
}

// Used both on the coins tab and in the coins dialog, hence the free `top` and `width`. The three
// lines reach down to `top` + 120: with `top` 0 they end just above the reward list at 130, and
// with 100 they end at 220 in the 360 high dialog.
void EarnCoinsText(const WidgetBuilder& b, GameObject& parent, float top, float width) {
    const Palette& c = b.colours();
    b.Label(parent, "Missions", {0, top, width, 36}, Anchor::TopLeft, "Complete missions to earn coins.");
    b.Label(parent, "Bonus", {0, top + 44, width, 36}, Anchor::TopLeft,
            "Each mission pays a level bonus, a time bonus and 25 per kill.",
            {.size = 22, .colour = c.mutedText});
    b.Label(parent, "Double", {0, top + 84, width, 36}, Anchor::TopLeft,
            "Watch a video after a mission to double its coins.", {.size = 22, .colour = c.accent});
}

// What a mission pays by level, in a list that scrolls six rows at a time, with arrows that tell
// whether there is more above or below.
void RewardList(const WidgetBuilder& b, GameObject& parent) {
    const Palette& c = b.colours();
    constexpr int kLevels = 15, kInView = 6;
    constexpr float kRow = 38, kTop = 38;
    auto& list = b.Panel(parent, "Rewards", {250, 130, 700, 300}, Anchor::TopLeft, c.panel);
    std::vector<GameObject*> rows;
    for (int level = 1; level <= kLevels; ++level) {
        auto& row = b.Group(list, "Reward" + std::to_string(level), {30, 0, 610, kRow}, Anchor::TopLeft);
        b.Label(row, "Level", {0, 0, 300, kRow}, Anchor::TopLeft, "Level " + std::to_string(level),
                {.size = 26, .align = Align::Left});
        // The bonus comes from the mission script's own calculation, with zero for the other two
        // arguments, so the list has no second table of rewards to keep in step.
        const int coins = MyGame_Script::CompletionFigures(level, 0.0f, 0).missionBonus;
        b.Label(row, "Coins", {310, 0, 300, kRow}, Anchor::TopLeft, std::to_string(coins) + " coins",
                {.size = 26, .align = Align::Right, .colour = c.accent});
        rows.push_back(&row);
    }
    auto& track = b.Panel(list, "Scrollbar", {660, 20, 24, 260}, Anchor::TopLeft, c.inset);
    auto& bar = track.AddComponent<engine::Scrollbar>();
    // The handle covers the share of rows in view, 6 / 15 = 0.4 of the track.
    bar.handleSize = static_cast<float>(kInView) / kLevels;
    // Value 1 is the top of the list, 0 its end.
    auto layout = [rows](float v) {
        // There are 15 - 6 = 9 possible steps. Value 1 gives first row 0, value 0 gives 9, and 0.5
        // gives 4.5, which `lround` takes to 5, so levels 6 to 11 show. Rounding keeps whole rows
        // in view. `rows` is captured by copy because the local vector ends with this function
        // while the listener lives on.
        const int first = static_cast<int>(std::lround((1.0f - v) * (kLevels - kInView)));
        for (int i = 0; i < kLevels; ++i) {
            const int at = i - first;
            // Rows outside the window are switched off instead of clipped, so their positions
            // above or below the list do not matter. The six visible ones run from y 38 to 38 + 6
            // * 38 = 266, inside the 300 high panel.
            rows[static_cast<size_t>(i)]->SetActive(at >= 0 && at < kInView);
            rows[static_cast<size_t>(i)]->GetComponent<engine::RectTransform>()->rect.y =
                kTop + static_cast<float>(at) * kRow;
        }
    };
    // All rows were created at y 0, so they must be laid out once now, before any scrolling calls
    // the listener.
    layout(bar.value());
    bar.AddListener(layout);
    AddScrollArrows(list, bar);
}

}  // namespace

// The wiring's pointers are stored as given, without a null check here. Listeners below capture
// `m` by reference; it names the component on the store object, not a local, so it stays valid
// after this function returns.
GameObject& BuildWeaponStorePanel(GameObject& canvas, const WeaponStoreWiring& wiring) {
    const WidgetBuilder b(kStoreTheme);
    const Palette& c = b.colours();
    auto& store = b.FullPanel(canvas, "WeaponStore", c.background);
    store.SetActive(false);
    auto& m = store.AddComponent<WeaponManager>();
    m.mainMenu = wiring.mainMenu;
    m.levelSelection = wiring.levelSelection;
    m.weaponSelection = &store;
    m.btnSound = wiring.btnSound;

    b.Label(store, "Title", {0, 60, 1280, 32}, Anchor::TopLeft, "Weapon Store", {.size = 26, .bold = true});
    auto& back = b.Button(store, "Back", {20, 16, 140, 56}, Anchor::TopLeft, "Back", c.primary);
    back.AddListener([&m] { m.Btn_Controller("Back"); });
    back.goesBack = true;
    m.TotalCoins = wiring.coinLabel;
    // Beside the menu's coin balance, which stays in view over the store.
    auto& moreCoins = b.Button(store, "MoreCoins", {266, 22, 52, 52}, Anchor::TopRight, "+", c.primary);

    // Tabs: light arms, heavy arms, items, and how to earn coins. Their sprites carry their colours.
    m.buttonSelectionSprite = {engine::Texture::Solid("tab", 1, 1, 0x4a505aff),
                               engine::Texture::Solid("tab-selected", 1, 1, 0xf29e1aff)};
    // The order fixes the numbers used below: items go to panel 2, the coin page to panel 3, and a
    // weapon's `tab` value indexes the same list. The first text is both the button's object name
    // and the argument of `Btn_Controller`.
    constexpr std::pair<const char*, const char*> tabs[] = {
        {"assaults", "Light Arms"}, {"snipers", "Heavy Arms"}, {"health", "Items"}, {"shop", "Coins"}};
    auto& content = b.Group(store, "Content", {40, 160, 1200, 440}, Anchor::TopLeft);
    for (int i = 0; i < 4; ++i) {
        auto [name, caption] = tabs[i];
        // Tabs are 285 wide and 305 apart, starting at 40, 345, 650 and 955, so the last ends at
        // 1240, level with the content area's right edge.
        auto& tab = b.Button(store, name, {40 + static_cast<float>(i) * 305.0f, 92, 285, 54}, Anchor::TopLeft,
                             caption, kUntinted);
        tab.gameObject().GetComponent<engine::Image>()->sprite = m.buttonSelectionSprite[0];
        // `tabName` copies a pointer to a string literal, which lasts for the whole program, so
        // the listener may keep it after `tabs` is gone.
        tab.AddListener([&m, tabName = name] { m.Btn_Controller(tabName); });
        m.buttonSelection.push_back(&tab);
        m.selectedMenu.push_back(
            &b.Group(content, std::string(name) + "Panel", {0, 0, 0, 0}, Anchor::Stretch));
    }
    PictureLight(store.scene());
    for (int i = 0; i < static_cast<int>(kShopWeapons.size()); ++i) {
        auto& tab = *m.selectedMenu[static_cast<size_t>(kShopWeapons[static_cast<size_t>(i)].tab)];
        // The column is the remainder of the catalogue index: weapon 5 stands in column 1. Two
        // weapons of one tab with the same remainder would cover each other, so each tab's weapons
        // should follow one another in the catalogue, at most four to a tab.
        WeaponCard(b, m, tab, i, i % kPerTab);
    }
    for (int i = 0; i < static_cast<int>(kShopItems.size()); ++i) ItemCard(b, m, *m.selectedMenu[2], i);
    EarnCoinsText(b, *m.selectedMenu[3], 0, 1200);
    RewardList(b, *m.selectedMenu[3]);

    // The message sits just under the cards' buttons, where the eye is after a press.
    m.buyAlert = &b.Label(store, "buyAlert", {0, 606, 1280, 48}, Anchor::TopLeft, "",
                          {.size = 36, .bold = true, .colour = c.accent});
    auto& next = b.Button(store, "BtnNext", {30, 20, 220, 64}, Anchor::BottomRight, "Next", c.primary);
    next.AddListener([&m] { m.BtnNext(); });
    next.focusFirst = true;

    auto& coinsShop = b.Panel(store, "coins_Shop", {0, 0, 760, 360}, Anchor::Center, c.panel);
    coinsShop.SetActive(false);
    m.coins_Shop = &coinsShop;
    b.Label(coinsShop, "Title", {0, 24, 760, 44}, Anchor::TopLeft, "Get More Coins",
            {.size = 34, .bold = true});
    EarnCoinsText(b, coinsShop, 100, 760);
    auto& ok = b.Button(coinsShop, "BacktoWeapon", {0, 24, 200, 60}, Anchor::Bottom, "OK", c.primary);
    ok.AddListener([&m] { m.Btn_Controller("BacktoWeapon"); });
    ok.goesBack = true;
    // Added here, long after the button was made, because the listener needs the dialog to exist.
    moreCoins.AddListener([&m, &coinsShop] {
        m.ButtonClick();
        coinsShop.SetActive(true);
    });

    // Covers the whole screen, so nothing else can be pressed while the next screen comes up.
    auto& loading = b.FullPanel(store, "Loading", c.overlay);
    loading.SetActive(false);
    b.Label(loading, "Text", {0, 330, 1280, 60}, Anchor::TopLeft, "Loading...", {.size = 40});
    m.Loading = &loading;
    return store;
}

}  // namespace scenes
