/*
 * Plays the dialog's click, opens and closes it, and runs the leaving steps that the policy
 * switches on, in a fixed order.
 */
#include "games/common/leave_dialog.h"

#include "games/common/server.h"
#include "platform/scene/scene_manager.h"
#include "session/modules.h"
#include "ui/popup.h"

namespace gamekit {

LeaveDialog::LeaveDialog(LeavePolicy policy) : policy_(std::move(policy)) {}

void LeaveDialog::Open_Popup() {
    policy_.click.Play();
    ui::Open(node);
}

void LeaveDialog::Close_Popup() {
    policy_.click.Play();
    ui::Close(node);
}

void LeaveDialog::BTN_YES() {
    policy_.click.Play();
    if (policy_.stopMusic && SoundManager::Inst) SoundManager::Inst->StopBG();
    if (policy_.clearHub) policy_.clearHub();
    // Send drops a null request or one without a connection; the lobby load below goes ahead
    // either way.
    if (policy_.closeRequest) Send(policy_.closeRequest(), "leave dialog");
    if (policy_.lobbyAtOnce) tv::Scenes().Load(modules::kLobby);
}

}  // namespace gamekit
