#pragma once
// What every game's objects need of the session: who the local player is,
// and sending a request.
#include <string>
#include <string_view>

#include "platform/json/json.h"

namespace gamekit {

// The local player's id ("" before login).
const std::string& LocalUserId();

// Sends a request built by the request catalogue. A null request (the
// builder refused it and said why) is not sent; without a connection the
// request is logged under `who` and dropped.
void Send(const Json& request, std::string_view who);

}  // namespace gamekit
