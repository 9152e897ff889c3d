/*
 * Shows each "Enemy" object on a radar through two markers, one at the enemy and one pushed out to
 * a circle around this object. callFunction collects the enemies and builds both lists; OnUpdate
 * then picks the marker to show by switching layers. The lists share their indices, and startradar
 * decides whether OnUpdate runs at all.
 */
#include "game/mission/Radar.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/mission/MissionLayers.h"

void Radar::OnCreate() {
    OnMessage("callFunction", [this](const engine::MessageArg&) { callFunction(); });
    startradar = false;
    StartSequence(waitforradar());
    Invoke("callFunction", 0.0f);
}

engine::Sequence Radar::waitforradar() {
    co_await engine::Wait(2.0);
    startradar = true;
}

void Radar::callFunction() {
    startradar = true;
    trackedobjects.clear();
    for (auto* enemy : engine::Engine::Current().FindGameObjectsWithTag("Enemy"))
        trackedobjects.push_back(enemy->handle());
    createRadarObjects();
}

void Radar::createRadarObjects() {
    // Clearing drops the handles only; markers already in the scene stay until
    // DestroyPreviousRadarMarkers removes them.
    radarobjects.clear();
    borderobjects.clear();
    if (!radarTemplate.build) {
        engine::Log("Radar: no marker template, nothing tracked");
        return;
    }
    auto& scene = this->scene();
    for (auto& enemy : trackedobjects) {
        if (!enemy) continue;
        const glm::vec3 at = enemy->transform().position();
        const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
        // The marker becomes a child of the enemy, which lets OnUpdate read the enemy's current
        // tag through parent().
        auto& nearMarker = scene.Instantiate(radarTemplate, at, none, enemy.get());
        // Remembered so the markers can be found again by tag after the lists have been cleared.
        markerTag_ = nearMarker.tag();
        nearMarker.SetName(markerTag_);
        radarobjects.push_back(nearMarker.handle());
        auto& rimMarker = scene.Instantiate(radarTemplate, at, none, enemy.get());
        borderobjects.push_back(rimMarker.handle());
    }
}

void Radar::OnUpdate() {
    if (!startradar) return;
    const glm::vec3 centre = transform().position();
    // The helper turns toward each far enemy in turn and the rim marker goes out along its forward
    // axis; the helper is only turned for the last one, the others take the direction it would face.
    const glm::vec3 helper = helptransform ? helptransform->transform().position() : centre;
    glm::vec3 lastFar(0.0f);
    bool anyFar = false;
    for (size_t i = 0; i < radarobjects.size(); ++i) {
        auto& r = radarobjects[i];
        auto* b = i < borderobjects.size() ? borderobjects[i].get() : nullptr;
        // Handles go empty when their object is destroyed; skipping the pair keeps the other
        // indices matched.
        if (!r || !b) continue;
        const glm::vec3 at = r->transform().position();
        const float d = glm::distance(at, centre);
        // Distance is tested before the tag, so a dead enemy beyond switchDistance still gets a
        // normal rim marker.
        if (d > switchDistance) {
            if (!helptransform) {
                if (!reportedMissingHelper_) engine::Log("Radar: no helptransform, rim markers stay put");
                reportedMissingHelper_ = true;
                continue;
            }
            const glm::vec3 toward = at - helper;
            // Normalizing a zero vector would give NaN, so an enemy within about a millionth of a
            // unit of the helper uses the helper's present forward axis.
            const glm::vec3 forward = glm::dot(toward, toward) < 1e-12f ? helptransform->transform().forward()
                                                                        : glm::normalize(toward);
            // The direction is taken from the helper but the circle is drawn around this object,
            // so the two may stand apart.
            b->transform().SetPosition(centre + switchDistance * forward);
            b->SetLayer(mission::layers::Radar);
            r->SetLayer(mission::layers::Invisible);
            lastFar = at;
            anyFar = true;
        } else if (b->parent() && b->parent()->CompareTag("Dead")) {
            // Both markers take the Dead layer, so neither counts in nearShown or farShown.
            b->SetLayer(mission::layers::Dead);
            r->SetLayer(mission::layers::Dead);
        } else {
            b->SetLayer(mission::layers::Invisible);
            r->SetLayer(mission::layers::Radar);
        }
    }
    if (anyFar) helptransform->transform().LookAt(lastFar);
}

// Holds updates for two seconds, with markers keeping their last layers; a callFunction in between
// resumes them at once.
void Radar::enemyRadar() {
    startradar = false;
    StartSequence(waitforradar());
}

void Radar::DestroyPreviousRadarMarkers() {
    // No tag is known until a first marker has been built, so there is nothing to look for.
    if (markerTag_.empty()) return;
    auto& engine = engine::Engine::Current();
    for (auto* marker : engine.FindGameObjectsWithTag(markerTag_)) engine.Destroy(*marker);
}

namespace {
// Skips markers that no longer exist, so the counts follow the scene and not the list sizes.
int CountOnRadar(const std::vector<engine::Handle<engine::GameObject>>& markers) {
    return static_cast<int>(std::count_if(markers.begin(), markers.end(), [](const auto& m) {
        return m && m->layer() == mission::layers::Radar;
    }));
}
}  // namespace

int Radar::nearShown() const {
    return CountOnRadar(radarobjects);
}
int Radar::farShown() const {
    return CountOnRadar(borderobjects);
}
