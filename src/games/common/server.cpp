/*
 * Gives the game objects the player's id and a way to send, coping with a missing session or
 * connection.
 */
#include "games/common/server.h"

#include "platform/json/value.h"
#include "platform/log.h"
#include "session/socket_handler.h"
#include "session/state.h"

namespace gamekit {

const std::string& LocalUserId() {
    // Static, so the reference returned without a session stays valid.
    static const std::string none;
    return GS::Inst ? GS::Inst->_userData.Id : none;
}

void Send(const Json& request, std::string_view who) {
    if (request.is_null()) return;
    if (SocketHandler::Inst)
        SocketHandler::Inst->SendData(request);
    else
        tv::log::Line(std::string(who) + ": no connection for " + jv::StrOr(request, "en"));
}

}  // namespace gamekit
