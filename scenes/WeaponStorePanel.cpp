#include "scenes/WeaponStorePanel.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/mission/MyGame_Script.h"
#include "game/shop/WeaponManager.h"
#include "scenes/MissionAids.h"
#include "scenes/ShopCatalogue.h"

namespace scenes {

namespace {

using engine::GameObject;
using engine::Rect;
using Anchor = engine::RectTransform::Anchor;
using Align = engine::Text::Align;

constexpr glm::vec4 kBackdrop{0.08f, 0.09f, 0.11f, 1.0f};
constexpr glm::vec4 kCard{0.16f, 0.18f, 0.21f, 1.0f};
constexpr glm::vec4 kButton{0.95f, 0.62f, 0.10f, 1.0f};
constexpr glm::vec4 kDim{0.72f, 0.75f, 0.80f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.84f, 0.2f, 1.0f};
constexpr glm::vec4 kDark{0.1f, 0.1f, 0.1f, 1.0f};

// Weapon cards per tab, and the card grid.
constexpr int kPerTab = 4;
constexpr float kCardWidth = 280, kCardHeight = 420, kCardGap = 20;

struct Builder {
    engine::Scene& scene;

    GameObject& Node(std::string name, GameObject& parent, Rect rect, Anchor anchor = Anchor::TopLeft) {
        auto& o = scene.CreateObject(std::move(name), &parent);
        o.AddComponent<engine::RectTransform>(rect, anchor);
        return o;
    }
    GameObject& Panel(std::string name, GameObject& parent, Rect rect, glm::vec4 color,
                      Anchor anchor = Anchor::TopLeft) {
        auto& o = Node(std::move(name), parent, rect, anchor);
        o.AddComponent<engine::Image>(color);
        return o;
    }
    engine::Text& Label(std::string name, GameObject& parent, Rect rect, std::string text, float size,
                        glm::vec4 color = glm::vec4(1.0f), Align align = Align::Center) {
        auto& t =
            Node(std::move(name), parent, rect).AddComponent<engine::Text>(std::move(text), size, align);
        t.color = color;
        t.raycastTarget = false;
        return t;
    }
    engine::Button& Button(std::string name, GameObject& parent, Rect rect, std::string caption,
                           Anchor anchor = Anchor::TopLeft, glm::vec4 color = kButton) {
        auto& o = Panel(std::move(name), parent, rect, color, anchor);
        auto& text = Label("Text", o, {0, 0, rect.width, rect.height}, std::move(caption), 26, kDark);
        text.bold = true;
        return o.AddComponent<engine::Button>();
    }
    engine::Image& Picture(GameObject& parent, Rect rect, engine::TextureRef texture) {
        auto& image =
            Node("Picture", parent, rect).AddComponent<engine::Image>(glm::vec4(1.0f), std::move(texture));
        image.preserveAspect = true;
        image.raycastTarget = false;
        return image;
    }
};

engine::Text& Caption(engine::Button& button) {
    return *button.gameObject().FindChild("Text")->GetComponent<engine::Text>();
}

Rect CardRect(int column, int columns) {
    const auto count = static_cast<float>(columns);
    const float row = count * kCardWidth + (count - 1) * kCardGap;
    return {(1200 - row) * 0.5f + static_cast<float>(column) * (kCardWidth + kCardGap), 10, kCardWidth,
            kCardHeight};
}

void WeaponCard(Builder& b, WeaponManager& m, GameObject& tab, int index, int column) {
    const ShopWeapon& w = kShopWeapons[static_cast<size_t>(index)];
    auto& card = b.Panel("Weapon" + std::to_string(index), tab, CardRect(column, kPerTab), kCard);
    b.Picture(card, {20, 16, 240, 96}, DrawWeapon(index));
    b.Label("Name", card, {10, 122, 260, 36}, std::string(w.name), 26).bold = true;
    b.Label("Damage", card, {10, 168, 260, 28}, DamageLine(w), 22, kDim);
    b.Label("FireRate", card, {10, 198, 260, 28}, FireRateLine(w), 22, kDim);
    b.Label("Magazine", card, {10, 228, 260, 28}, MagazineLine(w), 22, kDim);
    m.WeaponText.push_back(&b.Label("Price", card, {10, 276, 260, 40}, std::to_string(w.price), 30, kGold));
    m.WeaponPrice.push_back(w.price);
    auto& button = b.Button("PurchaseWeapons" + std::to_string(index), card, {40, 336, 200, 60}, "Buy");
    m.ButtonText.push_back(&Caption(button));
    m.weapons.push_back(&button);
    button.AddListener([&m, index] {
        m.ButtonClick();
        m.PurchaseWeapons(std::to_string(index));
    });
}

void ItemCard(Builder& b, WeaponManager& m, GameObject& tab, int index) {
    const ShopItem& item = kShopItems[static_cast<size_t>(index)];
    auto& card = b.Panel("Item" + std::to_string(index), tab, CardRect(index, 3), kCard);
    b.Picture(card, {90, 16, 100, 100}, DrawItem(index));
    b.Label("Name", card, {10, 130, 260, 36}, std::string(item.name), 26).bold = true;
    b.Label("Gives", card, {10, 176, 260, 28}, std::string(item.gives), 22, kDim);
    m.HealthText.push_back(
        &b.Label("Price", card, {10, 276, 260, 40}, std::to_string(item.price), 30, kGold));
    m.HealthPrice.push_back(item.price);
    auto& button = b.Button("PurchaseHealths" + std::to_string(index), card, {40, 336, 200, 60}, "Buy");
    m.healthButtonText.push_back(&Caption(button));
    button.AddListener([&m, index] {
        m.ButtonClick();
        m.PurchaseHealths(std::to_string(index));
    });
}

void EarnCoinsText(Builder& b, GameObject& parent, float top, float width) {
    b.Label("Missions", parent, {0, top, width, 36}, "Complete missions to earn coins.", 28);
    b.Label("Bonus", parent, {0, top + 44, width, 36},
            "Each mission pays a level bonus, a time bonus and 25 per kill.", 22, kDim);
    b.Label("Double", parent, {0, top + 84, width, 36}, "Watch a video after a mission to double its coins.",
            22, kGold);
}

// What a mission pays by level, in a list that scrolls six rows at a time, with arrows that tell
// whether there is more above or below.
void RewardList(Builder& b, GameObject& parent) {
    constexpr int kLevels = 15, kInView = 6;
    constexpr float kRow = 38, kTop = 38;
    auto& list = b.Panel("Rewards", parent, {250, 130, 700, 300}, kCard);
    std::vector<GameObject*> rows;
    for (int level = 1; level <= kLevels; ++level) {
        auto& row = b.Node("Reward" + std::to_string(level), list, {30, 0, 610, kRow});
        b.Label("Level", row, {0, 0, 300, kRow}, "Level " + std::to_string(level), 26, glm::vec4(1.0f),
                Align::Left);
        const int coins = MyGame_Script::CompletionFigures(level, 0.0f, 0).missionBonus;
        b.Label("Coins", row, {310, 0, 300, kRow}, std::to_string(coins) + " coins", 26, kGold, Align::Right);
        rows.push_back(&row);
    }
    auto& track = b.Panel("Scrollbar", list, {660, 20, 24, 260}, kDark);
    auto& bar = track.AddComponent<engine::Scrollbar>();
    bar.handleSize = static_cast<float>(kInView) / kLevels;
    // Value 1 is the top of the list, 0 its end.
    auto layout = [rows](float v) {
        const int first = static_cast<int>(std::lround((1.0f - v) * (kLevels - kInView)));
        for (int i = 0; i < kLevels; ++i) {
            const int at = i - first;
            rows[static_cast<size_t>(i)]->SetActive(at >= 0 && at < kInView);
            rows[static_cast<size_t>(i)]->GetComponent<engine::RectTransform>()->rect.y =
                kTop + static_cast<float>(at) * kRow;
        }
    };
    layout(bar.value());
    bar.AddListener(layout);
    AddScrollArrows(b.scene, list, bar);
}

}  // namespace

GameObject& BuildWeaponStorePanel(GameObject& canvas, const WeaponStoreWiring& wiring) {
    Builder b{canvas.scene()};
    auto& store = b.Panel("WeaponStore", canvas, {0, 0, 0, 0}, kBackdrop, Anchor::Stretch);
    store.SetActive(false);
    auto& m = store.AddComponent<WeaponManager>();
    m.mainMenu = wiring.mainMenu;
    m.levelSelection = wiring.levelSelection;
    m.weaponSelection = &store;
    m.btnSound = wiring.btnSound;

    b.Label("Title", store, {0, 60, 1280, 32}, "Weapon Store", 26).bold = true;
    b.Button("Back", store, {20, 16, 140, 56}, "Back").AddListener([&m] { m.Btn_Controller("Back"); });
    m.TotalCoins = wiring.coinLabel;
    // Beside the menu's coin balance, which stays in view over the store.
    auto& moreCoins = b.Button("MoreCoins", store, {266, 22, 52, 52}, "+", Anchor::TopRight);

    // Tabs: assault rifles, sniper rifles, items, and how to earn coins.
    m.buttonSelectionSprite = {engine::Texture::Solid("tab", 1, 1, 0x4a505aff),
                               engine::Texture::Solid("tab-selected", 1, 1, 0xf29e1aff)};
    constexpr std::pair<const char*, const char*> tabs[] = {
        {"assaults", "Assault Rifles"}, {"snipers", "Sniper Rifles"}, {"health", "Items"}, {"shop", "Coins"}};
    auto& content = b.Node("Content", store, {40, 160, 1200, 440});
    for (int i = 0; i < 4; ++i) {
        auto [name, caption] = tabs[i];
        auto& tab = b.Button(name, store, {40 + static_cast<float>(i) * 305.0f, 92, 285, 54}, caption,
                             Anchor::TopLeft, glm::vec4(1.0f));
        tab.gameObject().GetComponent<engine::Image>()->sprite = m.buttonSelectionSprite[0];
        tab.AddListener([&m, tabName = name] { m.Btn_Controller(tabName); });
        m.buttonSelection.push_back(&tab);
        m.selectedMenu.push_back(
            &b.Node(std::string(name) + "Panel", content, {0, 0, 0, 0}, Anchor::Stretch));
    }
    for (int i = 0; i < static_cast<int>(kShopWeapons.size()); ++i) {
        auto& tab = *m.selectedMenu[static_cast<size_t>(kShopWeapons[static_cast<size_t>(i)].tab)];
        WeaponCard(b, m, tab, i, i % kPerTab);
    }
    for (int i = 0; i < static_cast<int>(kShopItems.size()); ++i) ItemCard(b, m, *m.selectedMenu[2], i);
    EarnCoinsText(b, *m.selectedMenu[3], 0, 1200);
    RewardList(b, *m.selectedMenu[3]);

    // The message sits just under the cards' buttons, where the eye is after a press.
    m.buyAlert = &b.Label("buyAlert", store, {0, 606, 1280, 48}, "", 36, kGold);
    m.buyAlert->bold = true;
    b.Button("BtnNext", store, {30, 20, 220, 64}, "Next", Anchor::BottomRight).AddListener([&m] {
        m.BtnNext();
    });

    auto& coinsShop = b.Panel("coins_Shop", store, {0, 0, 760, 360}, kCard, Anchor::Center);
    coinsShop.SetActive(false);
    m.coins_Shop = &coinsShop;
    b.Label("Title", coinsShop, {0, 24, 760, 44}, "Get More Coins", 34).bold = true;
    EarnCoinsText(b, coinsShop, 100, 760);
    b.Button("BacktoWeapon", coinsShop, {0, 24, 200, 60}, "OK", Anchor::Bottom).AddListener([&m] {
        m.Btn_Controller("BacktoWeapon");
    });
    moreCoins.AddListener([&m, &coinsShop] {
        m.ButtonClick();
        coinsShop.SetActive(true);
    });

    // Covers the whole screen, so nothing else can be pressed while the next screen comes up.
    auto& loading = b.Panel("Loading", store, {0, 0, 0, 0}, {0.0f, 0.0f, 0.0f, 0.75f}, Anchor::Stretch);
    loading.SetActive(false);
    b.Label("Text", loading, {0, 330, 1280, 60}, "Loading...", 40);
    m.Loading = &loading;
    return store;
}

}  // namespace scenes
