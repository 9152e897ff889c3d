/*
 * Drives the main loop and owns two scenes: a persistent one for objects that outlive loads and an
 * active one that each load replaces. RunFrame takes the subsystems and both scenes through fixed
 * phases. LoadScene only records a name, which the end of the frame hands to SwitchScene, while
 * LoadSceneNow switches at once. A thread-local pointer names the current engine; constructing an
 * engine stores the earlier one and destroying it puts that one back.
 */
#include "engine/core/Engine.h"

#include <stdexcept>

namespace engine {

namespace {
thread_local Engine* current = nullptr;
}

Engine::Engine()
    : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")), active_(std::make_unique<Scene>("")) {
    previous_ = current;
    // Set before the Awake calls, so code they run can already reach this engine through
    // Current().
    current = this;
    persistent_->Awake();
    active_->Awake();
}

Engine::~Engine() {
    // Objects are torn down while this engine is still current so their OnDestroy can use it.
    current = this;
    // Both scenes are emptied before either is freed, since Find and FindWithTag read both.
    // Subsystems go last, so they still exist while objects are torn down.
    active_->DestroyAll();
    persistent_->DestroyAll();
    active_.reset();
    persistent_.reset();
    subsystems_.clear();
    current = previous_;
}

Engine& Engine::Current() {
    if (!current) throw std::logic_error("no engine is running on this thread");
    return *current;
}

bool Engine::HasCurrent() {
    return current != nullptr;
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

std::vector<std::string> Engine::SceneNames() const {
    std::vector<std::string> names;
    for (auto& [name, builder] : builders_) names.push_back(name);
    return names;
}

bool Engine::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        log.Write("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
        return false;
    }
    // A later call in the same frame replaces the earlier name.
    pendingScene_ = std::string(name);
    return true;
}

bool Engine::LoadSceneNow(std::string_view name) {
    if (!HasScene(name)) {
        log.Write("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
        return false;
    }
    SwitchScene(std::string(name));
    return true;
}

void Engine::SwitchScene(const std::string& name) {
    // Cleared first, so a LoadScene made by the callbacks, the builder or Awake below stays
    // pending for RunFrame's next check.
    pendingScene_.clear();
    for (auto& s : subsystems_) s->SceneUnloading(*this, *active_);
    auto survivors = active_->ReleaseSurvivors();
    // Survivors arrive root first, each followed by its descendants.
    for (size_t i = 0; i < survivors.size();) {
        // For survivors A, A1, A2, B, with A1 and A2 under A, the first turn adopts A with both
        // and sets i to 3; the second adopts B alone.
        auto root = std::move(survivors[i]);
        std::vector<std::unique_ptr<GameObject>> descendants;
        size_t j = i + 1;
        for (; j < survivors.size(); ++j) {
            bool below = false;
            for (auto* p = survivors[j]->parent(); p; p = p->parent())
                if (p == root.get()) below = true;
            if (!below) break;
            descendants.push_back(std::move(survivors[j]));
        }
        persistent_->Adopt(std::move(root), std::move(descendants));
        i = j;
    }
    active_->DestroyAll();
    active_ = std::make_unique<Scene>(name);
    builders_.find(name)->second(*active_);
    active_->Awake();
    for (auto& s : subsystems_) s->SceneLoaded(*this, *active_);
    ++scenesLoaded_;
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
    // The active scene wins when both hold a match.
    if (auto* o = active_->Find(nameOrPath)) return o;
    return persistent_->Find(nameOrPath);
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    if (auto* o = active_->FindWithTag(tag)) return o;
    return persistent_->FindWithTag(tag);
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    FindGameObjectsWithTag(tag, out);
    return out;
}

void Engine::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    active_->FindGameObjectsWithTag(tag, out);
    persistent_->FindGameObjectsWithTag(tag, out);
}

void Engine::Destroy(GameObject& object) {
    object.scene().Destroy(object);
}

void Engine::ForEachScene(const std::function<void(Scene&)>& fn) {
    fn(*persistent_);
    fn(*active_);
}

void Engine::RunFrame(double unscaledSeconds) {
    scenesPaused_ = scenesPausedWhile_ && scenesPausedWhile_();
    time.Advance(unscaledSeconds, scenesPaused_);
    for (auto& s : subsystems_) s->BeginFrame(*this);
    if (!scenesPaused_) {
        ForEachScene([](Scene& s) { s.StartPending(); });
        ForEachScene([](Scene& s) { s.Update(); });
        // Read once after the updates, so both scenes' sequences step against the same time.
        const double now = time.time;
        const auto frame = time.frameCount;
        ForEachScene([&](Scene& s) { s.StepSequences(now, frame); });
    }
    for (auto& s : subsystems_) s->AfterUpdate(*this);
    for (auto& s : subsystems_) s->BeginGui(*this);
    ForEachScene([](Scene& s) { s.Gui(); });
    for (auto& s : subsystems_) s->Render(*this);
    ForEachScene([](Scene& s) { s.FlushDestroyed(); });
    // The copy matters: SwitchScene takes its name by reference and clears pendingScene_ first,
    // which would empty the name before the builder lookup.
    if (!pendingScene_.empty()) SwitchScene(std::string(pendingScene_));
    for (auto& s : subsystems_) s->EndFrame(*this);
}

}  // namespace engine
