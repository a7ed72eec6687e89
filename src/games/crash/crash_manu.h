#pragma once
// The Crash scene's slide-in menu, its leave dialog and the pulsing
// decoration, each the kit's piece with Crash's policy:
// - Crash_Manu: no click; a store without "music" ends with music and sound
//   on; the sound switch at the start governs both effects sources; it
//   slides between "SettingSource" and "SettingDestination" in 0.3 s, and
//   opening it while open closes it; the rules stay hidden until they are
//   at their top.
// - Crash_Exit: effect 2 on every button; yes empties Crash_EventSetup and
//   sends "CRASH_CLOSE_GAME"; the lobby comes with the answer (a refusal
//   keeps the player in the game).
#include "games/common/leave_dialog.h"
#include "games/common/menu.h"
#include "games/common/named.h"
#include "platform/scene/node.h"

class Crash_Manu : public gamekit::Named<Crash_Manu, gamekit::Menu> {
public:
    Crash_Manu();
};

class Crash_Exit : public gamekit::Named<Crash_Exit, gamekit::LeaveDialog> {
public:
    Crash_Exit();
};

// Scales its node to 0.9 over 0.5 s and back, forever, from when it is
// first enabled.
class Crash_ScaleInOutAnim : public tv::Behaviour {
public:
    void OnEnable() override;

private:
    bool started_ = false;
};
