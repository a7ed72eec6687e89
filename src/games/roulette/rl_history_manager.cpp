/*
 * Shows recent results on the marker strip: SET_HISTO turns each entry into text, BallOf picks a
 * ball index from that text, and the marker's label and image take them.
 */
#include "games/roulette/rl_history_manager.h"

#include "platform/json/value.h"

Roullate_History_Manager* Roullate_History_Manager::Inst = nullptr;

void Roullate_Hist_Card::Awake() {
    BallIMG = node;
    // A label set beforehand is kept; a card without children has none, and SET_HISTO then changes
    // only its ball.
    if (!Txt_Hist_No && !node->children.empty()) Txt_Hist_No = node->children.front().get();
}

Roullate_History_Manager::~Roullate_History_Manager() {
    // Leaves Inst alone if another manager has since taken it.
    if (Inst == this) Inst = nullptr;
}

void Roullate_History_Manager::Awake() { Inst = this; }

int Roullate_History_Manager::BallOf(const std::string& n) {
    if (n == "0") return 0;
    static const char* const reds[] = {"1",  "3",  "5",  "7",  "9",  "12", "14", "16", "18",
                                       "19", "21", "23", "25", "27", "30", "32", "34", "36"};
    for (const char* r : reds)
        if (n == r) return 1;
    // The match is on exact text, so "8", "07" and "40" all end here.
    return 2;
}

bool Roullate_History_Manager::SET_HISTO(const Json& list, std::string* failure) {
    auto fail = [&](std::string why) {
        // Only the first reason is kept; text already in the string also stays.
        if (failure && failure->empty()) *failure = std::move(why);
        return false;
    };
    if (!list.is_array()) return fail("\"last_win_cards\" is not a list");
    bool ok = true;
    const size_t n = std::min(list.size(), ROULLATE_HIST_LIST.size());
    for (size_t i = 0; i < n; ++i) {
        const Json& entry = list[i];
        if (!entry.is_string() && !entry.is_number()) {
            ok = fail("entry " + std::to_string(i) + " of \"last_win_cards\" is not a number");
            // Marker i keeps its old number; later entries still go to their own markers.
            continue;
        }
        Roullate_Hist_Card* card = ROULLATE_HIST_LIST[i];
        if (!card) continue;
        const std::string text = jv::Text(entry);
        if (card->Txt_Hist_No) card->Txt_Hist_No->Txt().text = text;
        const int ball = BallOf(text);
        if (card->BallIMG && static_cast<size_t>(ball) < Ball_Sprite.size()) {
            card->BallIMG->Img().sprite = Ball_Sprite[static_cast<size_t>(ball)];
            // The layout builds markers with the image off until a number arrives.
            card->BallIMG->Img().enabled = true;
        }
    }
    return ok;
}
