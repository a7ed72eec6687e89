#pragma once
// When an owner (a node, a behaviour) goes away, everything scheduled for it
// must go too: timers, sequences, tweens and HTTP requests. The runtime wires
// the services in; the scene graph just calls this.
#include <functional>

namespace tv {

void OwnerDestroyed(const void* owner);
// Services register their clean-up once at start-up.
void AddOwnerCleanup(std::function<void(const void*)> fn);
void ClearOwnerCleanups();

}  // namespace tv
