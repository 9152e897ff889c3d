#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefab.h"

// Hangs a near marker and a rim marker on every enemy and moves them between layers every frame:
// a view of the layer "Radar" sees near enemies where they are and far ones on the radar's rim.
class Radar final : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> trackedobjects;
    std::vector<engine::Handle<engine::GameObject>> radarobjects;   // near markers, by enemy
    std::vector<engine::Handle<engine::GameObject>> borderobjects;  // rim markers, by enemy
    engine::Prefab radarTemplate;                                   // the marker; it carries the marker tag
    float switchDistance = 0.0f;                                    // the radar's radius, world units
    engine::GameObject* helptransform = nullptr;                    // turned toward each far enemy
    bool startradar = false;

    void callFunction();
    void createRadarObjects();
    // Freezes the markers for two seconds.
    void enemyRadar();
    void DestroyPreviousRadarMarkers();

    // Markers on the layer "Radar": near ones at their enemy, far ones on the rim.
    int nearShown() const;
    int farShown() const;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    engine::Sequence waitforradar();

    std::string markerTag_;  // the template's tag, learnt from its first copy
    bool reportedMissingHelper_ = false;
};
