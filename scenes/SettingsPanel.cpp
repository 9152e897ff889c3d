/*
 * Builds the settings panel as a modal box with four tabbed pages and connects its widgets to a
 * SettingsMenu component on the modal's root. Rows and key buttons call that component, which in
 * return keeps pointers to the labels and switches it has to refresh. The music and sound switches
 * bypass it and talk to the SoundController, and the close button reports to the main menu. The
 * panel is returned inactive.
 */
#include "scenes/SettingsPanel.h"

#include <string>

#include "game/settings/SettingsMenu.h"

namespace scenes {

using namespace ui;
using settings::Setting;

namespace {

// Below the coin balance, which stays over every panel of the menu.
constexpr glm::vec2 kBox{1120, 624};
constexpr float kBoxDown = 38;
constexpr float kRowWidth = 520, kRowHeight = 56, kRowGap = 66;
// The pages' area inside the box, under the title and the tabs.
constexpr float kTabsTop = 72;
// The width holds two columns of rows: 520 + 40 + 520 = 1080.
constexpr Rect kPage{0, 138, 1080, 400};

// "mouseSensitivity" -> "MouseSensitivity": a row's object name.
std::string RowName(Setting setting) {
    if (setting == Setting::TouchControls)
        return "TouchButtons";  // "TouchControls" names the mission's canvas
    std::string name(settings::InfoOf(setting).name);
    // Needs a name that is not empty and starts with a lower-case ASCII letter.
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

// Rows in two columns, down the left first.
Rect RowPlace(size_t i, size_t perColumn) {
    // Whole-number division gives the column and the remainder the row. With three per column,
    // index 4 is column 1, row 1, so it lands at x = 560, y = 66.
    const float column = static_cast<float>(i / perColumn), row = static_cast<float>(i % perColumn);
    return {column * (kRowWidth + 40), row * kRowGap, kRowWidth, kRowHeight};
}

// Adds one row per setting, starting at grid place `first` so that rows made elsewhere can keep
// the places before it. Two columns of three are all the page has room for: place 6 would start at
// x = 1120, outside its width of 1080.
void AddRows(const WidgetBuilder& b, GameObject& page, settings::SettingsMenu& menu,
             std::initializer_list<Setting> list, size_t first = 0) {
    size_t i = first;
    for (const Setting setting : list) {
        const Rect at = RowPlace(i++, 3);
        const std::string title(settings::InfoOf(setting).title);
        if (settings::InfoOf(setting).shown == settings::SettingInfo::Shown::Switch) {
            auto& toggle = b.SwitchRow(page, RowName(setting), at, Anchor::TopLeft, title);
            toggle.AddListener([&menu, setting](bool on) { menu.Switch(setting, on); });
            // Exactly one of the two pointers is set in a row entry: the switch here, the value
            // label for a stepper. Code that walks menu.rows has to check which.
            menu.rows.push_back({setting, nullptr, &toggle});
            continue;
        }
        const Stepper row = b.StepperRow(page, RowName(setting), at, Anchor::TopLeft, title);
        row.less->AddListener([&menu, setting] { menu.Step(setting, -1); });
        row.more->AddListener([&menu, setting] { menu.Step(setting, +1); });
        menu.rows.push_back({setting, row.value, nullptr});
    }
}

// Lists the actions with one keyboard and one gamepad button apiece, then a message line and the
// two reset buttons. The headings cover two columns of eight, so more than sixteen actions would
// run off the page.
void AddKeys(const WidgetBuilder& b, GameObject& page, settings::SettingsMenu& menu) {
    const Palette& c = b.colours();
    constexpr size_t kPerColumn = 8;
    constexpr float kButton = 150, kHeight = 38, kGap = 43, kTop = 26;
    // The offsets 190 and 350 are those of the "Key" and "Pad" buttons below, and must move with
    // them.
    for (const float x : {0.0f, kRowWidth + 40}) {
        b.Label(page, "KeysHeading", {x + 190, -4, kButton, 28}, Anchor::TopLeft, "Keyboard",
                {.size = 20, .colour = c.mutedText});
        b.Label(page, "PadHeading", {x + 350, -4, kButton, 28}, Anchor::TopLeft, "Gamepad",
                {.size = 20, .colour = c.mutedText});
    }
    for (size_t i = 0; i < touch::kActionCount; ++i) {
        // Relies on the actions being numbered from 0 without gaps. Action 9 goes to column 1, row
        // 1, at x = 560 and y = 26 + 43 = 69.
        const auto action = static_cast<touch::Action>(i);
        const float x = static_cast<float>(i / kPerColumn) * (kRowWidth + 40);
        const float y = kTop + static_cast<float>(i % kPerColumn) * kGap;
        auto& row = b.Group(page, std::string(touch::ActionName(action)), {x, y, kRowWidth, kHeight},
                            Anchor::TopLeft);
        b.Label(row, "Title", {0, 0, 180, kHeight}, Anchor::TopLeft, std::string(touch::ActionTitle(action)),
                {.size = 22, .align = Align::Left});
        // The captions show the bindings once the panel opens.
        auto& key = b.Button(row, "Key", {190, 0, kButton, kHeight}, Anchor::TopLeft, "-", c.secondary,
                             b.Caption(20));
        auto& pad = b.Button(row, "Pad", {350, 0, kButton, kHeight}, Anchor::TopLeft, "-", c.secondary,
                             b.Caption(20));
        // The flag tells the two devices apart: false is the keyboard, true the gamepad, as in the
        // reset calls below.
        key.AddListener([&menu, action] { menu.StartBinding(action, false); });
        pad.AddListener([&menu, action] { menu.StartBinding(action, true); });
        menu.bindings.push_back({action, b.CaptionOf(key), b.CaptionOf(pad)});
    }
    // Below a full column, however many actions there are: 26 + 8 * 43 = 370.
    constexpr float kBelow = kTop + kPerColumn * kGap;
    menu.message = &b.Label(page, "BindMessage", {0, kBelow, kPage.width, 30}, Anchor::TopLeft, "",
                            {.size = 24, .colour = c.accent});
    // These buttons sit at the page's two ends because they share their height in the box with the
    // centred close button: they start at 138 + 370 + 38 = 546, and that one spans 540 to 600.
    b.Button(page, "ResetKeys", {0, kBelow + 38, 260, 56}, Anchor::TopLeft, "RESET KEYS", c.neutral,
             b.Caption(22))
        .AddListener([&menu] { menu.ResetBindings(false); });
    b.Button(page, "ResetPad", {kPage.width - 260, kBelow + 38, 260, 56}, Anchor::TopLeft, "RESET GAMEPAD",
             c.neutral, b.Caption(22))
        .AddListener([&menu] { menu.ResetBindings(true); });
}

}  // namespace

GameObject& BuildSettingPanel(const WidgetBuilder& b, GameObject& canvas, MainMenu_Script& menu,
                              SoundController& sounds) {
    const Palette& c = b.colours();
    auto modal = b.Modal(canvas, "settingPanel", kBox, "Settings");
    // Moves the box after the modal has placed it, since the call above takes only a size.
    modal.box->GetComponent<engine::RectTransform>()->rect.y = kBoxDown;
    // Opaque: the pages are busy enough without the menu showing through.
    modal.box->GetComponent<engine::Image>()->color.a = 1.0f;
    auto& script = modal.root->AddComponent<settings::SettingsMenu>();

    const char* titles[] = {"General", "Controls", "Display", "Keys"};
    auto& pages = b.Group(*modal.box, "Pages", kPage, Anchor::Top);
    // The order of the titles fixes the page numbers, which the code below uses directly as
    // pages[0] to pages[3]. The tabs step by 272, so the last ends at 20 + 3 * 272 + 260 = 1096 in
    // a box 1120 wide.
    for (size_t i = 0; i < std::size(titles); ++i) {
        auto& tab = b.Button(*modal.box, std::string("Tab") + titles[i],
                             {20 + static_cast<float>(i) * 272, kTabsTop, 260, 52}, Anchor::TopLeft,
                             titles[i], c.secondary, b.Caption(26));
        tab.AddListener([&script, i] { script.ShowPage(i); });
        script.tabs.push_back(&tab);
        // The pages are stretched over the same area, so only one should be visible at a time.
        script.pages.push_back(
            &b.Group(pages, std::string(titles[i]) + "Page", {0, 0, 0, 0}, Anchor::Stretch));
    }

    // The music and sound switches keep their own script and keys.
    auto& general = *script.pages[0];
    auto& music = b.SwitchRow(general, "ToggleMusic", RowPlace(0, 3), Anchor::TopLeft, "Music");
    // The switch's new value is ignored, as the controller is only told to toggle. The switch and
    // the controller must therefore agree beforehand, which is why the controller is given both
    // switches below.
    music.AddListener([&sounds](bool) { sounds.ToggleMusic(); });
    auto& sound = b.SwitchRow(general, "ToggleSound", RowPlace(1, 3), Anchor::TopLeft, "Sound");
    sound.AddListener([&sounds](bool) { sounds.ToggleSound(); });
    sounds.music = &music;
    sounds.sound = &sound;
    // Starting at place 3 puts the volumes at the top of the right column, beside the two switches
    // in places 0 and 1.
    AddRows(b, general, script, {Setting::MusicVolume, Setting::EffectsVolume}, 3);
    AddRows(b, *script.pages[1], script,
            {Setting::MouseSensitivity, Setting::InvertLook, Setting::FieldOfView, Setting::PadDeadZone,
             Setting::PadSensitivity, Setting::TouchControls});
    AddRows(b, *script.pages[2], script,
            {Setting::Quality, Setting::UiScale, Setting::FrameRate, Setting::Fullscreen, Setting::Vsync});
    AddKeys(b, *script.pages[3], script);

    auto& close =
        b.Button(*modal.box, "SettingClose", {0, 24, 220, 60}, Anchor::Bottom, "CLOSE", c.secondary);
    PassName(close, [&menu](std::string_view name) { menu.BtnController(name); });
    close.goesBack = true;

    // While a binding waits for its key, this covers the screen and says what to press.
    auto& prompt = b.FullPanel(*modal.root, "BindPrompt", c.overlay);
    script.promptText = &b.Label(prompt, "Text", {0, 0, 900, 60}, Anchor::Center, "", {.size = 32});
    prompt.SetActive(false);
    script.prompt = &prompt;
    modal.root->SetActive(false);
    return *modal.root;
}

}  // namespace scenes
