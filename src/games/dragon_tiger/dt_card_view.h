#pragma once
// A card image on the table: shows the artwork of one card id, or the back.
#include <string>

#include "platform/scene/node.h"

class DT_CardView : public tv::Behaviour {
public:
    std::string sprite;  // what the card shows: a card id or the back's name
    void SetSprite(const std::string& name);
};
