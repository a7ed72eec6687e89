#pragma once
// The VIP and daily bonus screens, as the app registers them.
#include "session/modules.h"

namespace lobby {
modules::Screen VipModule();         // VIP
modules::Screen DailyBonusModule();  // DailyBonus, and the claimed pop-up of every collect answer
}  // namespace lobby
