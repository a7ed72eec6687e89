#include "platform/scene/scene_manager.h"

#include "platform/log.h"
#include "platform/render/renderer.h"

namespace tv {

namespace {
SceneManager* g_scenes = nullptr;

Node* MakeRoot(const std::string& name) {
    auto* n = new Node(name);
    n->position = {kDesignWidth / 2, kDesignHeight / 2};
    n->size = {kDesignWidth, kDesignHeight};
    n->inScene_ = true;
    return n;
}

}  // namespace

// Walked from a root, so a pending-destroy node stops the walk for its subtree.
void SceneManager::CollectBehaviours(Node* n, std::vector<Ref<Behaviour>>& out) {
    if (!n->active() || n->pendingDestroy_) return;
    for (auto& b : n->behaviours)
        if (b->enabled) out.emplace_back(b.get());
    for (auto& c : n->children) CollectBehaviours(c.get(), out);
}

namespace {
// Whether a behaviour collected at the start of a pass still takes part:
// callbacks earlier in the pass may have destroyed, detached, disabled or
// freed it or something above it.
Behaviour* StillRunning(const Ref<Behaviour>& ref) {
    Behaviour* b = ref.get();
    if (!b || !b->enabled) return nullptr;
    Node* n = b->node;
    if (!n->inScene_ || n->PendingDestroy() || !n->ActiveInHierarchy()) return nullptr;
    return b;
}
}  // namespace

SceneManager& Scenes() {
    static SceneManager fallback;
    return g_scenes ? *g_scenes : fallback;
}
void SetScenes(SceneManager* s) { g_scenes = s; }
void DeferDestroy(std::unique_ptr<Node> n) { Scenes().Defer(std::move(n)); }

SceneManager::SceneManager()
    : persistent_(MakeRoot("Persistent")), persistentWorld_(std::make_unique<PhysicsWorld>(*persistent_)) {}

SceneManager::~SceneManager() { Clear(); }

void SceneManager::Clear() {
    graveyard_.clear();
    activeWorld_.reset();
    active_.reset();
    activeName_.clear();
    persistentWorld_.reset();
    persistent_.reset(MakeRoot("Persistent"));
    persistentWorld_ = std::make_unique<PhysicsWorld>(*persistent_);
}

void SceneManager::Register(int buildIndex, std::string name, Builder build) {
    entries_.push_back(Entry{buildIndex, std::move(name), std::move(build)});
}

void SceneManager::Load(const std::string& name) {
    for (auto& e : entries_)
        if (e.name == name) {
            pending_ = name;
            return;
        }
    log::Line("scene " + name + " is not registered");
}

void SceneManager::Load(int buildIndex) {
    for (auto& e : entries_)
        if (e.index == buildIndex) {
            pending_ = e.name;
            return;
        }
    log::Line("no scene at build index " + std::to_string(buildIndex));
}

int SceneManager::ActiveIndex() const {
    for (auto& e : entries_)
        if (e.name == activeName_) return e.index;
    return -1;
}

std::string SceneManager::NameOf(int buildIndex) const {
    for (auto& e : entries_)
        if (e.index == buildIndex) return e.name;
    return {};
}

Node* SceneManager::Find(std::string_view nameOrPath) {
    if (active_)
        if (Node* n = active_->Find(nameOrPath)) return n;
    return persistent_->Find(nameOrPath);
}

void SceneManager::ApplyPending() {
    if (pending_.empty()) return;
    std::string next = std::move(pending_);
    pending_.clear();
    const Entry* entry = nullptr;
    for (auto& e : entries_)
        if (e.name == next) entry = &e;
    if (!entry) return;

    if (active_) {
        for (auto& fn : onSceneUnloading) fn(activeName_);
        activeWorld_.reset();  // no contact outlives the scene
        active_.reset();       // destroys nodes, behaviours, their timers and tweens
    }
    graveyard_.clear();
    active_.reset(MakeRoot(next));
    activeWorld_ = std::make_unique<PhysicsWorld>(*active_);
    activeName_ = next;
    entry->build(*active_);
    for (auto& fn : onSceneLoaded) fn(activeName_);
}

void SceneManager::UpdateBehaviours(float dt) {
    std::vector<Ref<Behaviour>> list;
    list.reserve(lastCount_);
    CollectBehaviours(persistent_.get(), list);
    if (active_) CollectBehaviours(active_.get(), list);
    // Start runs for everything before any Update of the same frame.
    for (auto& ref : list) {
        Behaviour* b = StillRunning(ref);
        if (b && !b->started_) {
            b->started_ = true;
            b->Start();
        }
    }
    for (auto& ref : list)
        if (Behaviour* b = StillRunning(ref)) b->Update(dt);
    lastCount_ = list.size();
}

void SceneManager::FixedUpdateBehaviours(float dt) {
    std::vector<Ref<Behaviour>> list;
    list.reserve(lastCount_);
    CollectBehaviours(persistent_.get(), list);
    if (active_) CollectBehaviours(active_.get(), list);
    // A behaviour added since this frame's Start pass waits for its Start.
    for (auto& ref : list)
        if (Behaviour* b = StillRunning(ref); b && b->started_) b->FixedUpdate(dt);
}

void SceneManager::StepPhysics(float dt) {
    if (activeWorld_) activeWorld_->Step(dt);
    persistentWorld_->Step(dt);
}

void SceneManager::FlushDestroyed() {
    // Destructors may destroy more nodes; keep going until none is left.
    while (!graveyard_.empty()) {
        auto batch = std::move(graveyard_);
        graveyard_.clear();
        batch.clear();
    }
}

}  // namespace tv
