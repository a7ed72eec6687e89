#include "games/dragon_tiger/dt_card_view.h"

#include "games/dragon_tiger/dt_art.h"

void DT_CardView::SetSprite(const std::string& name) {
    sprite = name;
    node->DestroyChildren();
    tv::Image& img = node->Img();
    if (auto card = dt_art::ParseCardId(name)) {
        // Faces are composed under the card; its own picture is the back only.
        img.enabled = false;
        dt_art::CardFace(node, *card, node->size);
    } else {
        img.enabled = true;
        img.shape = tv::Shape::Sprite;
        img.sprite = name;
    }
}
