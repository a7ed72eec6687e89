/*
 * Writes the round's id and switches the two lock nodes on or off, skipping a node that isn't set.
 */
#include "games/crash/crash_ui_manager.h"

void Crash_UI_Manager::NEW_ROUND_START_STOP(int, const std::string& screen) { ShowFullLock(screen != "sb"); }

void Crash_UI_Manager::ShowFullLock(bool on) {
    if (BlockUIFull) BlockUIFull->SetActive(on);
}

void Crash_UI_Manager::ShowAutoLock(bool on) {
    if (BlockUIAutoMode) BlockUIAutoMode->SetActive(on);
}

void Crash_UI_Manager::SetGameID(const std::string& id) {
    if (TxtGameID) TxtGameID->Txt().text = id;
}
