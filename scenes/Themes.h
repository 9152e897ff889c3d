#pragma once
#include <glm/glm.hpp>

// The looks of the game's screens. Every widget takes its colours from the palette of its theme; the
// screens differ by their themes, never by how their widgets are made (scenes/WidgetBuilder.h).
namespace scenes::ui {

// A family of screens' colours, by what they are for.
struct Palette {
    glm::vec4 background;  // behind a whole screen
    glm::vec4 panel;       // boxes, cards, frames and dialogs
    glm::vec4 dim;         // over what lies behind a dialog or an instruction
    glm::vec4 overlay;     // the cover while the next screen loads
    glm::vec4 primary;     // go on: play, start, next, buy
    glm::vec4 secondary;   // the other choices
    glm::vec4 neutral;     // quiet choices: pause, menu, no thanks, skip
    glm::vec4 accent;      // coins, prices, rewards, what the eye should find
    glm::vec4 danger;      // quit, fire, failure
    glm::vec4 hud;         // the see-through backs of the in-play displays
    glm::vec4 meter;       // the fill of a bar
    glm::vec4 inset;       // sunken wells: check boxes, scroll tracks
    glm::vec4 text;
    glm::vec4 mutedText;
    glm::vec4 caption;  // button captions
};

// How a theme's buttons write their captions: the caption object's name, which scripts and the
// console look up, and its type.
struct CaptionLook {
    const char* name;
    float size;
    bool bold;
};

struct Theme {
    Palette colours;
    CaptionLook captions;
};

// Not a colour: a widget that only groups, or takes taps where nothing is drawn.
inline constexpr glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};
// A picture drawn as it was painted.
inline constexpr glm::vec4 kUntinted{1.0f, 1.0f, 1.0f, 1.0f};

// The splash, the menu with its map and level screens and dialogs, and the briefing.
inline constexpr Theme kMenuTheme{
    .colours =
        {
            .background = {0.07f, 0.09f, 0.11f, 1.0f},
            .panel = {0.13f, 0.16f, 0.19f, 0.96f},
            .dim = {0.0f, 0.0f, 0.0f, 0.7f},
            .overlay = {0.0f, 0.0f, 0.0f, 0.8f},
            .primary = {0.27f, 0.62f, 0.25f, 1.0f},
            .secondary = {0.22f, 0.36f, 0.52f, 1.0f},
            .neutral = {0.32f, 0.35f, 0.38f, 1.0f},
            .accent = {0.89f, 0.55f, 0.13f, 1.0f},
            .danger = {0.70f, 0.20f, 0.18f, 1.0f},
            .hud = {0.0f, 0.0f, 0.0f, 0.45f},
            .meter = {0.27f, 0.62f, 0.25f, 1.0f},
            .inset = {0.05f, 0.07f, 0.09f, 1.0f},
            .text = {0.95f, 0.95f, 0.92f, 1.0f},
            .mutedText = {0.70f, 0.74f, 0.78f, 1.0f},
            .caption = {0.95f, 0.95f, 0.92f, 1.0f},
        },
    .captions = {.name = "Label", .size = 30.0f, .bold = true},
};

// The weapon store, a panel of the menu: its cards and orange buttons with dark captions.
inline constexpr Theme kStoreTheme = [] {
    Theme theme = kMenuTheme;
    Palette& c = theme.colours;
    c.background = {0.08f, 0.09f, 0.11f, 1.0f};
    c.panel = {0.16f, 0.18f, 0.21f, 1.0f};
    c.overlay = {0.0f, 0.0f, 0.0f, 0.75f};
    c.primary = {0.95f, 0.62f, 0.10f, 1.0f};
    c.accent = {1.0f, 0.84f, 0.2f, 1.0f};
    c.inset = {0.1f, 0.1f, 0.1f, 1.0f};
    c.text = {1.0f, 1.0f, 1.0f, 1.0f};
    c.mutedText = {0.72f, 0.75f, 0.80f, 1.0f};
    c.caption = {0.1f, 0.1f, 0.1f, 1.0f};
    theme.captions = {.name = "Text", .size = 26.0f, .bold = true};
    return theme;
}();

// The mission's displays and panels, over the world.
inline constexpr Theme kMissionTheme{
    .colours =
        {
            .background = {0.02f, 0.02f, 0.03f, 1.0f},
            .panel = {0.09f, 0.11f, 0.13f, 0.94f},
            .dim = {0.0f, 0.0f, 0.0f, 0.6f},
            .overlay = {0.02f, 0.02f, 0.03f, 1.0f},
            .primary = {0.2f, 0.62f, 0.28f, 1.0f},
            .secondary = {0.18f, 0.44f, 0.78f, 1.0f},
            .neutral = {0.32f, 0.35f, 0.38f, 1.0f},
            .accent = {1.0f, 0.78f, 0.2f, 1.0f},
            .danger = {0.78f, 0.2f, 0.18f, 1.0f},
            .hud = {0.0f, 0.0f, 0.0f, 0.45f},
            .meter = {0.85f, 0.15f, 0.15f, 1.0f},
            .inset = {0.05f, 0.07f, 0.09f, 1.0f},
            .text = {1.0f, 1.0f, 1.0f, 1.0f},
            .mutedText = {0.70f, 0.74f, 0.78f, 1.0f},
            .caption = {1.0f, 1.0f, 1.0f, 1.0f},
        },
    .captions = {.name = "Text", .size = 30.0f, .bold = true},
};

// The aids over the mission: the radar view's frame, the reminder and the tutorial, a little lighter
// than the mission's panels so that they read as hints.
inline constexpr Theme kAidsTheme = [] {
    Theme theme = kMissionTheme;
    Palette& c = theme.colours;
    c.panel = {0.75f, 0.9f, 0.75f, 0.35f};
    c.hud = {0.0f, 0.0f, 0.0f, 0.55f};
    c.neutral = {0.3f, 0.32f, 0.35f, 1.0f};
    c.accent = {1.0f, 0.9f, 0.3f, 1.0f};
    theme.captions = {.name = "Text", .size = 28.0f, .bold = false};
    return theme;
}();

}  // namespace scenes::ui
