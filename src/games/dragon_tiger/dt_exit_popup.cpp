#include "games/dragon_tiger/dt_exit_popup.h"

#include "games/dragon_tiger/dt_event_setup.h"
#include "games/dragon_tiger/dt_sound_manager.h"
#include "platform/scene/scene_manager.h"
#include "session/modules.h"
#include "session/socket_event_manager.h"
#include "session/socket_handler.h"
#include "session/state.h"

DT_Exit_Popup* DT_Exit_Popup::Inst = nullptr;

DT_Exit_Popup::~DT_Exit_Popup() {
    if (Inst == this) Inst = nullptr;
}

void DT_Exit_Popup::Awake() { Inst = this; }

void DT_Exit_Popup::Open_Popup() {
    DT_PlaySFX(0);
    if (GS::Inst) GS::Inst->iTwin_Open(node);
}

void DT_Exit_Popup::Close_Popup() {
    DT_PlaySFX(0);
    if (GS::Inst) GS::Inst->iTwin_Close(node, 0.3f);
}

void DT_Exit_Popup::BTN_YES() {
    DT_PlaySFX(0);
    if (DT_SoundManager::Inst) DT_SoundManager::Inst->StopBG();
    DT_EventSetup::CLEAR_EVENT_DATA();
    if (SocketHandler::Inst && SocketEventManager::Inst)
        SocketHandler::Inst->SendData(SocketEventManager::Inst->DRAGON_TIGER_CLOSE_GAME());
    // The lobby comes at once; the answer is not waited for.
    tv::Scenes().Load(modules::kLobby);
}
