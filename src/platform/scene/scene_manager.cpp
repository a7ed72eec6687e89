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

void CollectBehaviours(Node* n, std::vector<Behaviour*>& out) {
    if (!n->active() || n->PendingDestroy()) return;
    for (auto& b : n->behaviours)
        if (b->enabled) out.push_back(b.get());
    for (auto& c : n->children) CollectBehaviours(c.get(), out);
}
}  // namespace

SceneManager& Scenes() {
    static SceneManager fallback;
    return g_scenes ? *g_scenes : fallback;
}
void SetScenes(SceneManager* s) { g_scenes = s; }
void DeferDestroy(std::unique_ptr<Node> n) { Scenes().Defer(std::move(n)); }

SceneManager::SceneManager() : persistent_(MakeRoot("Persistent")) {}

SceneManager::~SceneManager() { Clear(); }

void SceneManager::Clear() {
    graveyard_.clear();
    active_.reset();
    activeName_.clear();
    persistent_.reset(MakeRoot("Persistent"));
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
        active_.reset();  // destroys nodes, behaviours, their timers and tweens
    }
    graveyard_.clear();
    active_.reset(MakeRoot(next));
    activeName_ = next;
    entry->build(*active_);
    for (auto& fn : onSceneLoaded) fn(activeName_);
}

void SceneManager::UpdateBehaviours(float dt) {
    std::vector<Behaviour*> list;
    list.reserve(64);
    CollectBehaviours(persistent_.get(), list);
    if (active_) CollectBehaviours(active_.get(), list);
    // Start runs for everything before any Update of the same frame.
    for (Behaviour* b : list) {
        if (b->node->PendingDestroy() || !b->enabled) continue;
        if (!b->started_) {
            b->started_ = true;
            b->Start();
        }
    }
    for (Behaviour* b : list) {
        if (b->node->PendingDestroy() || !b->enabled || !b->node->ActiveInHierarchy()) continue;
        b->Update(dt);
    }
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
