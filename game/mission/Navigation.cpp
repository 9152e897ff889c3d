/*
 * Draws a square mini-map around its own object in screen pixels. OnUpdate works out the map's
 * top-left corner from the alignment, and OnGui uses that corner to place a marker for each tagged
 * object in range, then the background and the heading arrow. Nothing is drawn until a
 * "ShowNavigator" message turns the map on.
 */
#include "game/mission/Navigation.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Gui.h"

void Navigation::OnCreate() {
    OnMessage("ShowNavigator", [this](const engine::MessageArg& arg) { ShowNavigator(arg.AsBool()); });
}

// Scale is a public field and a divisor in the position maths, so both OnUpdate and OnGui repair
// it before use.
void Navigation::FixScale() {
    // Also catches NaN, which would blank the whole map.
    if (!(Scale > 0.0f)) Scale = 1.0f;
}

void Navigation::OnUpdate() {
    FixScale();
    const auto& screen = engine::GetScreen();
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    switch (PositionAlignment) {
        case Alignment::None:
        case Alignment::LeftTop:
            inposition = PositionOffset;
            break;
        case Alignment::RightTop:
            // On a screen 1920 wide a map of 400 starts at x = 1520, before the offset is added.
            inposition = glm::vec2(w - Size, 0.0f) + PositionOffset;
            break;
        case Alignment::LeftBot:
            inposition = glm::vec2(0.0f, h - Size) + PositionOffset;
            break;
        case Alignment::RightBot:
            inposition = glm::vec2(w - Size, h - Size) + PositionOffset;
            break;
    }
}

float Navigation::heading() const {
    return transform().eulerAngles().y;
}

// World x runs to the right and world z upward; z is subtracted because GUI y grows downward. At
// Scale 2 an enemy 50 units along +z lies 25 pixels above the centre.
glm::vec2 Navigation::ConvertToNavPosition(const glm::vec3& pos) const {
    const glm::vec3 o = transform().position();
    return {inposition.x + Size * 0.5f + (pos.x - o.x) / Scale,
            inposition.y + Size * 0.5f - (pos.z - o.z) / Scale};
}

glm::vec2 Navigation::ConvertToPosition(const glm::vec3& poss) const {
    const glm::vec2 c = center();
    const glm::vec2 offset = ConvertToNavPosition(poss) - c;
    const float r = glm::length(offset);
    // An enemy straight above or below has no direction on the map, and dividing by its zero
    // length would give NaN.
    if (r <= 0.0f) return c;
    // Stretches or shrinks the offset to half the map's side: (300, 400) has length 500, so a map
    // of 400 scales it by 0.4 to (120, 160).
    return c + offset * (Size * 0.5f / r);
}

void Navigation::DrawNav(const std::vector<engine::GameObject*>& enemylists,
                         const engine::TextureRef& navtexture) {
    if (!navtexture) {
        if (!reportedMissingTexture_) engine::Log("Navigation: marker texture missing, markers not drawn");
        reportedMissingTexture_ = true;
        return;
    }
    auto& gui = engine::GetGui();
    const glm::vec3 self = transform().position();
    const glm::vec2 c = center();
    // Markers shrink as Scale rises above 1 but do not grow when it falls below.
    const float s = std::max(Scale, 1.0f);
    const float w = static_cast<float>(navtexture->width), h = static_cast<float>(navtexture->height);
    const float halfW = static_cast<float>(navtexture->width / 2);
    for (auto* e : enemylists) {
        const glm::vec3 p3 = e->transform().position();
        // Height counts in this range test, although the map position ignores it.
        if (glm::distance(self, p3) > Distance * Scale) continue;
        const glm::vec2 p = ConvertToNavPosition(p3);
        const float r = glm::distance(p, c);
        // The marker's half width is included, so one that would cross the circle moves to the
        // rim.
        const glm::vec2 at = r + halfW < Size * 0.5f ? p : ConvertToPosition(p3);
        gui.DrawTexture({at.x - w / (2 * s), at.y - h / (2 * s), 2 * w / s, 2 * h / s}, navtexture);
        ++markersDrawn_;
    }
}

void Navigation::OnGui() {
    markersDrawn_ = 0;
    if (!isMapShown) return;
    FixScale();
    auto& gui = engine::GetGui();
    auto& engine = engine::Engine::Current();
    const glm::vec2 c = center();
    const float heading = this->heading();
    // The rotations are this pass's own; scripts drawing after the map start unrotated.
    const glm::mat3 before = gui.matrix();
    if (MapRotation) gui.RotateAroundPivot(-heading, c);

    auto texture = [this](size_t i) { return i < Navtexture.size() ? Navtexture[i] : nullptr; };
    // A marker needs the expected tag in its own slot, so swapping the two entries draws neither.
    if (EnemyTag.size() > 0 && EnemyTag[0] == "Flesh") {
        tagged_.clear();
        engine.FindGameObjectsWithTag("Flesh", tagged_);
        DrawNav(tagged_, texture(0));
    }
    if (EnemyTag.size() > 1 && EnemyTag[1] == "Dead") {
        tagged_.clear();
        engine.FindGameObjectsWithTag("Dead", tagged_);
        DrawNav(tagged_, texture(1));
    }

    if (NavBG) gui.DrawTexture({inposition.x, inposition.y, Size, Size}, NavBG);
    // With MapRotation on this cancels the earlier turn and the arrow points up; otherwise it
    // turns the arrow to the heading.
    gui.RotateAroundPivot(heading, c);
    if (NavCompass) {
        const auto halfW = static_cast<float>(NavCompass->width / 2);
        const auto halfH = static_cast<float>(NavCompass->height / 2);
        gui.DrawTexture({c.x - halfW, c.y - halfH, static_cast<float>(NavCompass->width),
                         static_cast<float>(NavCompass->height)},
                        NavCompass);
    }
    gui.SetMatrix(before);
}
