#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Texture.h"

// The screen corner the mini-map is anchored to.
enum class Alignment : int { None = 0, LeftTop = 1, RightTop = 2, LeftBot = 3, RightBot = 4 };

// The enemy mini-map on "Main Camera": living and dead markers around the camera, a background
// frame and a heading arrow, drawn in every GUI pass while the mission controller shows it.
class Navigation final : public engine::Component {
public:
    float Size = 400.0f;      // side of the square map, GUI pixels
    float Distance = 100.0f;  // range is Distance * Scale world units
    float Scale = 1.0f;       // world units per GUI pixel
    Alignment PositionAlignment = Alignment::None;
    glm::vec2 PositionOffset{0.0f};
    bool MapRotation = false;
    bool isMapShown = false;
    std::vector<engine::TextureRef> Navtexture;  // 0: "Flesh" marker, 1: "Dead" marker
    std::vector<std::string> EnemyTag;           // must read "Flesh", "Dead"
    engine::TextureRef NavBG;
    engine::TextureRef NavCompass;

    // The map's top-left corner on screen, recomputed every frame.
    glm::vec2 inposition{0.0f};

    void ShowNavigator(bool show) { isMapShown = show; }
    glm::vec2 ConvertToNavPosition(const glm::vec3& pos) const;
    // Where the marker of an enemy goes when it would not fit inside the map circle: on the rim,
    // in the enemy's direction from the centre.
    glm::vec2 ConvertToPosition(const glm::vec3& poss) const;
    void DrawNav(const std::vector<engine::GameObject*>& enemylists, const engine::TextureRef& navtexture);

    glm::vec2 center() const { return inposition + glm::vec2(Size * 0.5f); }
    // Markers drawn in the last GUI pass.
    int markersDrawn() const { return markersDrawn_; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnGui() override;

private:
    void FixScale();
    float heading() const;

    std::vector<engine::GameObject*> tagged_;  // the objects of one marker's tag, kept from pass to pass
    int markersDrawn_ = 0;
    bool reportedMissingTexture_ = false;
};
