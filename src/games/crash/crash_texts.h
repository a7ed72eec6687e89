#pragma once
// The Crash panel's messages in the player's language (the label table's
// "Crash" rows; English when the table lacks one).
#include <string>

#include "ui/labels.h"

namespace crash_text {
inline std::string ClickToStart() { return labels::Say("Crash", "Txt_ClickToStart", "Click To Start"); }
inline std::string ClickToStop() { return labels::Say("Crash", "Txt_ClickToStop", "Click To Stop"); }
inline std::string InsufficientBalance() {
    return labels::Say("Crash", "Toast_InsufficientBalance", "Insufficient balance.");
}
inline std::string IncreaseBet() { return labels::Say("Crash", "Toast_IncreaseBet", "Please Increase Bet Amount"); }
inline std::string FleeRange() {
    return labels::Say("Crash", "Toast_FleeRange", "Number must be set between 1.01 and 5.8");
}
inline std::string AutoStopped() {
    return labels::Say("Crash", "Toast_AutoStopped", "Auto mode stopped on your condition");
}
}  // namespace crash_text
