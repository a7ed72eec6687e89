/*
 * Bridges lobby screens to the session and scene singletons. The sending, sound, overlay and toast
 * helpers look up the current instance at the moment of the call and keep no pointer to it, so a
 * screen may outlive or precede the session. Requests() supplies the builder and Send() passes on
 * the envelope it made.
 */
#include "lobby/lobby_screen.h"

#include <algorithm>
#include <vector>

#include "lobby/sound/sound_manager.h"
#include "platform/log.h"
#include "platform/scene/scene_manager.h"
#include "session/overlays.h"
#include "session/socket_event_manager.h"
#include "session/socket_handler.h"

namespace lobby {

void Click() {
    if (SoundManager::Inst) SoundManager::Inst->PlaySFX(0);
}

const SocketEventManager& Requests() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static SocketEventManager fallback;
    return SocketEventManager::Inst ? *SocketEventManager::Inst : fallback;
}

void Send(const Json& request) {
    if (request.is_null()) return;
    if (SocketHandler::Inst)
        SocketHandler::Inst->SendData(request);
    else
        tv::log::Line("request not sent (no connection): " + request.value("en", std::string()));
}

void ShowBusy() {
    if (PreeLoader::Inst) PreeLoader::Inst->Show();
}

void Toast(const std::string& header, const std::string& message) {
    if (CommenMSG::Inst)
        CommenMSG::Inst->MSG(header, message);
    else
        tv::log::Line("toast " + header + ": " + message + " (no toast on screen)");
}

void SetText(tv::Node* n, const std::string& text) {
    if (n) n->Txt().text = text;
}

// Tests the text pointer instead of calling Txt(), so a node without text simply reads as empty.
std::string TextOf(const tv::Node* n) { return n && n->text ? n->text->text : std::string(); }

void SetSprite(tv::Node* n, const std::string& sprite) {
    if (!n) return;
    n->Img().sprite = sprite;
}

std::string LevelPicture(const std::vector<std::string>& list, int level) {
    // Must come before the clamp, whose upper bound would be -1 for an empty list. With five
    // pictures, level 7 gives index 4 and level -2 gives index 0.
    if (list.empty()) return {};
    return list[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(list.size()) - 1))];
}

tv::Node* SceneObject(const std::string& name) {
    tv::Node* n = tv::Scenes().Find(name);
    if (!n) tv::log::Line(name + " is not in the scene");
    return n;
}

}  // namespace lobby
