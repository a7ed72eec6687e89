/*
 * Keeps the process-wide list of scenes and lobby screens and answers lookups by name, game type
 * or play index. Add fills the lists, and the lookups scan them in registration order and return
 * pointers into the stored records. Such a pointer must not be kept across a later Add or Clear,
 * which can move or destroy the records.
 */
#include "session/modules.h"

#include <algorithm>

#include "session/state.h"

namespace modules {

std::function<void(bool hadTotal)> ShowBalance(std::function<void(double balance)> show) {
    return [show = std::move(show)](bool hadTotal) {
        // The balance is read when the wallet event runs, not when the callback is made.
        if (hadTotal && GS::Inst) show(GS::Inst->_userData.Chips);
    };
}

namespace {

struct Registry {
    std::vector<Scene> scenes;
    std::vector<Screen> screens;
};

Registry& R() {
    static Registry r;
    return r;
}

template <typename T>
void Put(std::vector<T>& list, T item) {
    // A replaced record keeps its position, so the registration order stays the same.
    auto it = std::find_if(list.begin(), list.end(), [&](const T& x) { return x.name == item.name; });
    if (it != list.end())
        *it = std::move(item);
    else
        list.push_back(std::move(item));
}

}  // namespace

void Add(Scene scene) { Put(R().scenes, std::move(scene)); }
void Add(Screen screen) { Put(R().screens, std::move(screen)); }

void Clear() {
    R().scenes.clear();
    R().screens.clear();
}

const std::vector<Scene>& Scenes() { return R().scenes; }
const std::vector<Screen>& Screens() { return R().screens; }

const Scene* SceneNamed(std::string_view name) {
    for (const Scene& s : R().scenes)
        if (s.name == name) return &s;
    return nullptr;
}

const Scene* GameOfType(std::string_view gameType) {
    // A game registered without a type would otherwise match an empty request.
    if (gameType.empty()) return nullptr;
    for (const Scene& s : R().scenes)
        if (s.IsGame() && s.gameType == gameType) return &s;
    return nullptr;
}

const Scene* GameAtPlayIndex(int index) {
    if (index < 0) return nullptr;
    for (const Scene& s : R().scenes)
        if (s.IsGame() && s.tile.playIndex == index) return &s;
    return nullptr;
}

std::vector<const Scene*> Games() {
    std::vector<const Scene*> games;
    for (const Scene& s : R().scenes)
        if (s.IsGame()) games.push_back(&s);
    // Games sharing a play index stay in registration order.
    std::stable_sort(games.begin(), games.end(),
                     [](const Scene* a, const Scene* b) { return a->tile.playIndex < b->tile.playIndex; });
    return games;
}

}  // namespace modules
