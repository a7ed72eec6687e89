#pragma once
// The "Crash" scene: builds the flight screen, the betting panel, the strips
// and the pop-ups, and binds every controller's fields to its nodes.
#include "platform/scene/node.h"

void BuildCrashScene(tv::Node& root);
