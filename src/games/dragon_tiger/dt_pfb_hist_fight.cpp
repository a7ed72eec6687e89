/*
 * Splits a result entry into the winner and two cards and fills one history row, skipping widgets
 * that are not set.
 */
#include "games/dragon_tiger/dt_pfb_hist_fight.h"

#include "games/dragon_tiger/dt_art.h"
#include "games/dragon_tiger/dt_history_manager.h"
#include "platform/log.h"

// Takes what follows the first dash, so "x-10" hands "10" to RankLabel; an id without a dash hands
// it an empty string.
std::string DT_RankText(const std::string& cardId) {
    size_t dash = cardId.find('-');
    return dt_art::RankLabel(dash == std::string::npos ? std::string() : cardId.substr(dash + 1));
}

void DT_PFB_HIST_FIGHT::SET_DATA(const std::string& entry) {
    const std::string winner = DT_Winner(entry);
    size_t bar = entry.find('|');
    std::string cards = bar == std::string::npos ? std::string() : entry.substr(bar + 1);
    size_t amp = cards.find('&');
    // A malformed entry is logged but still drawn: without "|" both cards are empty, and without
    // "&" the whole text counts as the dragon card, because substr(0, npos) takes everything.
    if (bar == std::string::npos || amp == std::string::npos)
        tv::log::Line("DT history: result \"" + entry + "\" has no cards");
    const std::string dragon = cards.substr(0, amp);
    const std::string tiger = amp == std::string::npos ? std::string() : cards.substr(amp + 1);
    if (Dragon_No) Dragon_No->Txt().text = DT_RankText(dragon);
    if (Tiger_No) Tiger_No->Txt().text = DT_RankText(tiger);
    if (Dragon_Ring) Dragon_Ring->SetActive(winner == "dragon");
    if (Tiger_Ring) Tiger_Ring->SetActive(winner == "tiger");
}
