#pragma once
// Scenes by name and build index. A load is a request carried out between
// frames: the old scene's physics world goes first, then its nodes (with their
// behaviours, timers, sequences and tweens), then the new scene is built and
// started. The persistent root holds the session objects and the overlays
// drawn on top. Each root has a physics world of its own.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/scene/node.h"

namespace tv {

class SceneManager {
public:
    using Builder = std::function<void(Node& root)>;

    SceneManager();
    ~SceneManager();

    void Register(int buildIndex, std::string name, Builder build);
    void Load(const std::string& name);
    void Load(int buildIndex);
    bool HasPendingLoad() const { return !pending_.empty(); }
    const std::string& ActiveName() const { return activeName_; }
    int ActiveIndex() const;
    std::string NameOf(int buildIndex) const;

    Node* ActiveRoot() { return active_.get(); }
    Node* Persistent() { return persistent_.get(); }
    PhysicsWorld* ActivePhysics() { return activeWorld_.get(); }
    PhysicsWorld& PersistentPhysics() { return *persistentWorld_; }
    // A node of the active scene, else of the persistent root.
    Node* Find(std::string_view nameOrPath);

    // Frame steps, called by the main loop.
    void ApplyPending();
    void UpdateBehaviours(float dt);
    void FixedUpdateBehaviours(float dt);
    void StepPhysics(float dt);
    void FlushDestroyed();
    // Destroys every scene and persistent node (end of the run, tests).
    void Clear();

    // Tells session code a scene changed (after the new scene was built).
    std::vector<std::function<void(const std::string&)>> onSceneLoaded;
    // Before the old scene is destroyed.
    std::vector<std::function<void(const std::string&)>> onSceneUnloading;

    // Nodes removed during a frame, destroyed at its end.
    void Defer(std::unique_ptr<Node> n) { graveyard_.push_back(std::move(n)); }

private:
    struct Entry {
        int index;
        std::string name;
        Builder build;
    };
    std::vector<Entry> entries_;
    std::unique_ptr<Node> persistent_;
    std::unique_ptr<Node> active_;
    // Declared after the roots, so they are destroyed before them.
    std::unique_ptr<PhysicsWorld> persistentWorld_;
    std::unique_ptr<PhysicsWorld> activeWorld_;
    std::string activeName_;
    std::string pending_;
    std::vector<std::unique_ptr<Node>> graveyard_;
    size_t lastCount_ = 64;

    static void CollectBehaviours(Node* n, std::vector<Ref<Behaviour>>& out);
};

SceneManager& Scenes();
void SetScenes(SceneManager* s);
void DeferDestroy(std::unique_ptr<Node> n);

}  // namespace tv
