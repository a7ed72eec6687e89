#pragma once
// The Slots scene "SlotMachin", laid out on the 1280x720 design.
#include "platform/scene/node.h"

void BuildSlotScene(tv::Node& root);
