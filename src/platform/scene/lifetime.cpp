#include "platform/scene/lifetime.h"

#include <vector>

#include "platform/timer/scheduler.h"
#include "platform/tween/tween.h"

namespace tv {
namespace {
std::vector<std::function<void(const void*)>>& Cleanups() {
    static std::vector<std::function<void(const void*)>> v;
    return v;
}
}  // namespace

void OwnerDestroyed(const void* owner) {
    Sched().CancelAll(owner);
    Tweens().KillTarget(owner);
    for (auto& fn : Cleanups()) fn(owner);
}
void AddOwnerCleanup(std::function<void(const void*)> fn) { Cleanups().push_back(std::move(fn)); }
void ClearOwnerCleanups() { Cleanups().clear(); }

}  // namespace tv
