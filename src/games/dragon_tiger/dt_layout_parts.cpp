/*
 * Puts a picture node under a parent, turning the asset name into the game's own through DT_Asset
 * first.
 */
#include "games/dragon_tiger/dt_layout_parts.h"

#include "games/dragon_tiger/dt_art.h"
#include "games/dragon_tiger/dt_assets.h"
#include "ui/widgets.h"

using tv::Node;
using tv::Vec2;

namespace dt_layout {

Node* Pic(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& asset) {
    return ui::Picture(parent, name, pos, size, DT_Asset(asset));
}

}  // namespace dt_layout
