/*
 * Turns result texts into marker pictures: SET_HISTO walks the incoming list and the strip's
 * markers in step, SpriteFor picks a picture by the winner, and SetSprite draws it or an empty
 * slot.
 */
#include "games/dragon_tiger/dt_history_manager.h"

#include <algorithm>

#include "games/dragon_tiger/dt_art.h"
#include "platform/json/value.h"

DT_HistoryManager* DT_HistoryManager::Inst = nullptr;

// Without a "|" find gives npos and the whole text comes back, so a bare "tiger" works too.
std::string DT_Winner(const std::string& entry) { return entry.substr(0, entry.find('|')); }

void DT_HIST_CARD::SetSprite(const std::string& name) {
    sprite = name;
    tv::Node* img = Card_Image ? Card_Image : node;
    if (name.empty()) {
        img->Img().enabled = false;
        dt_art::Marker(img, "", std::min(img->size.x, img->size.y));  // an empty slot
        return;
    }
    img->DestroyChildren();
    img->Img().enabled = true;
    img->Img().shape = tv::Shape::Sprite;
    img->Img().sprite = name;
}

DT_HistoryManager::~DT_HistoryManager() {
    if (Inst == this) Inst = nullptr;
}

void DT_HistoryManager::Awake() { Inst = this; }

std::string DT_HistoryManager::SpriteFor(const std::string& entry) const {
    const std::string winner = DT_Winner(entry);
    if (winner == "dragon") return D_Hist_Sprite;
    if (winner == "tiger") return T_Hist_Sprite;
    return TIE_Hist_Sprite;
}

void DT_HistoryManager::SET_HISTO(const Json& lastWinCards) {
    if (!lastWinCards.is_array()) return;
    // The shorter list sets the count: 12 results on 20 markers change the first 12 and leave the
    // other 8.
    const size_t n = std::min(lastWinCards.size(), DT_HIST_LIST.size());
    for (size_t i = 0; i < n; ++i)
        if (DT_HIST_LIST[i]) DT_HIST_LIST[i]->SetSprite(SpriteFor(jv::Text(lastWinCards[i])));
}
