#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/AssetFolder.h"
#include "engine/core/Logbook.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class Engine;

// A part of the engine that takes part in the main loop (input, physics, GUI, store, ...).
// Phases run in the order the subsystems were added.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void BeginFrame(Engine&) {}   // before any OnUpdate: input, taps
    virtual void AfterUpdate(Engine&) {}  // after updates and sequences: physics, navigation, executors
    virtual void BeginGui(Engine&) {}     // before the GUI pass
    virtual void Render(Engine&) {}       // after the GUI pass
    virtual void EndFrame(Engine&) {}     // after destruction and scene loads: store commit
    virtual void SceneUnloading(Engine&, Scene&) {}
    virtual void SceneLoaded(Engine&, Scene&) {}
};

using SceneBuilder = std::function<void(Scene&)>;

// The engine context: time, log, random numbers, scenes and the subsystems that layers above add.
// One engine is current per thread; scripts reach it through Engine::Current().
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    Logbook log;
    Time time;
    Random random;
    AssetFolder assets;
    LayerNames layerNames;

    // Subsystems, found by type.
    template <typename T>
    T& Add(std::unique_ptr<T> subsystem) {
        T& ref = *subsystem;
        byType_[std::type_index(typeid(T))] = subsystem.get();
        subsystems_.push_back(std::move(subsystem));
        return ref;
    }
    // The subsystem of type T, added (made from `args`) if there is none yet.
    template <typename T, typename... Args>
    T& Ensure(Args&&... args) {
        if (T* found = Find<T>()) return *found;
        return Add(std::make_unique<T>(std::forward<Args>(args)...));
    }
    template <typename T>
    T* Find() const {
        auto it = byType_.find(std::type_index(typeid(T)));
        return it == byType_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <typename T>
    T& Get() const {
        T* found = Find<T>();
        if (!found) throw std::logic_error("engine subsystem missing");
        return *found;
    }

    // Scenes by name.
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    std::vector<std::string> SceneNames() const;
    // Takes effect at the end of the current frame; an unknown name logs and changes nothing.
    bool LoadScene(std::string_view name);
    // Builds the scene now (used at boot and by tests); false for an unknown name.
    bool LoadSceneNow(std::string_view name);
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    bool sceneLoadPending() const { return !pendingScene_.empty(); }

    // Lookups across the active scene and the objects that survive scene loads.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // The same, appended to `out`: a caller asking every frame keeps one list.
    void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    template <typename T>
    T* FindObjectOfType() const {
        if (auto* t = active_->FindObjectOfType<T>()) return t;
        return persistent_->FindObjectOfType<T>();
    }
    void Destroy(GameObject& object);

    // Asked at the start of every frame: while it holds, the scenes do not advance (as in an app the
    // system has paused): no start, update or timed-sequence step, and game time stands still, while
    // the subsystems still take input, deliver their events, draw and commit, and real time passes.
    void PauseScenesWhile(std::function<bool()> paused) { scenesPausedWhile_ = std::move(paused); }
    bool scenesPaused() const { return scenesPaused_; }

    // One frame of the main loop with the given real duration.
    void RunFrame(double unscaledSeconds);
    void RunFixedFrames(int frames) {
        for (int i = 0; i < frames; ++i) RunFrame(kFixedFrameSeconds);
    }
    // Counts of frames in which each scene load finished, for runners that wait on a load.
    std::int64_t scenesLoaded() const { return scenesLoaded_; }

    // Set by the platform when the user or the game asks to quit.
    bool quitRequested = false;

    const std::vector<std::unique_ptr<Subsystem>>& subsystems() const { return subsystems_; }

private:
    void SwitchScene(const std::string& name);
    void ForEachScene(const std::function<void(Scene&)>& fn);

    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::map<std::type_index, Subsystem*> byType_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::string pendingScene_;
    std::int64_t scenesLoaded_ = 0;
    std::function<bool()> scenesPausedWhile_;
    bool scenesPaused_ = false;
    Engine* previous_ = nullptr;
};

// Short forms for scripts.
inline void Log(std::string line) {
    Engine::Current().log.Write(std::move(line));
}
inline Time& GetTime() {
    return Engine::Current().time;
}

}  // namespace engine
