/*
 * Fans the end of an owner out to the scheduler, the tweens and the registered clean-up functions,
 * in that order.
 */
#include "platform/scene/lifetime.h"

#include <vector>

#include "platform/timer/scheduler.h"
#include "platform/tween/tween.h"

namespace tv {
namespace {
std::vector<std::function<void(Owner)>>& Cleanups() {
    // Built on first use, so registration does not depend on the initialisation order of globals.
    static std::vector<std::function<void(Owner)>> v;
    return v;
}
}  // namespace

void OwnerDestroyed(Owner owner) {
    if (!owner) return;  // nobody: unowned work is not anyone's to cancel
    Sched().CancelAll(owner);
    Tweens().KillTarget(owner);
    for (auto& fn : Cleanups()) fn(owner);
}
void AddOwnerCleanup(std::function<void(Owner)> fn) { Cleanups().push_back(std::move(fn)); }
void ClearOwnerCleanups() { Cleanups().clear(); }

}  // namespace tv
