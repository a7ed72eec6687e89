#pragma once
// The "DragonTiger" scene: builds the table and binds every controller's
// fields to its nodes.
#include "platform/scene/node.h"

void BuildDragonTigerScene(tv::Node& root);
