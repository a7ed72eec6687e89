#pragma once
// When an owner (a node, a behaviour, any object with an OwnerId) goes away,
// everything scheduled for it must go too: timers, sequences, tweens and HTTP
// requests. The runtime wires the services in; the scene graph just calls
// this. Owners are ids that are never reused, so calling it late or twice is
// harmless.
#include <functional>

#include "platform/owner.h"

namespace tv {

void OwnerDestroyed(Owner owner);
// Services register their clean-up once at start-up.
void AddOwnerCleanup(std::function<void(Owner)> fn);
void ClearOwnerCleanups();

}  // namespace tv
