/*
 * Shows one chip's highlight and hides the others, beginning with the first; an unlisted value
 * hides them all.
 */
#include "games/crash/crash_bet_selection.h"

void Crash_BetSelection::Start() { Highlight(kValues[0]); }

void Crash_BetSelection::Highlight(int32_t value) {
    for (size_t i = 0; i < btn_betting.size() && i < std::size(kValues); ++i) {
        tv::Node* chip = btn_betting[i];
        if (!chip || chip->children.empty()) continue;
        chip->children.front()->SetActive(kValues[i] == value);
    }
}
