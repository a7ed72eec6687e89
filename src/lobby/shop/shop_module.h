#pragma once
// The shop as a lobby screen: its layout and its record for the app.
#include "platform/scene/node.h"
#include "session/modules.h"

void BuildShopScreen(tv::Node& root);

namespace lobby {
modules::Screen ShopModule();
}
