// Random and mutated "res" payloads through the connection's parser and the
// response dispatcher, in every scene. Nothing a server sends may crash the
// client or trip the sanitizers.
//
// Input layout: byte 0 picks the scene when its top four bits are set
// (building a scene costs far more than an answer, so most inputs stay where
// the last one left the client), byte 1 the mode, byte 2 an event of the
// routing table; the rest is JSON text (or anything).
//   mode 0: the rest is the whole payload, as the socket delivers it
//   mode 1: the rest is the payload as a JSON string (quotes and all)
//   mode 2: the rest becomes "data" of the picked event, "err" from bit 7
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "unit/session/login_fixture.h"

namespace {

const char* const kScenes[] = {"Splace", "Login", "Dashboard", "DragonTiger", "Roulette", "Crash", "SlotMachin"};

tvtest::LoginFixture& World() {
    static auto* f = [] {
        auto* fx = new tvtest::LoginFixture();
        fx->Open();
        fx->Frame();
        return fx;
    }();
    return *f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    auto& f = World();
    if ((data[0] & 0xF0) == 0xF0) {
        const std::string scene = kScenes[data[0] % std::size(kScenes)];
        if (f.rt->scenes.ActiveName() != scene) f.Goto(scene);
    }
    const uint8_t mode = data[1] % 3;
    const auto& routes = f.receiver->routes;
    const auto& route = routes[data[2] % routes.size()];
    const std::string rest(reinterpret_cast<const char*>(data + 3), size - 3);

    Json payload;
    // Parsed as the socket parses frames: nothing deeper than the limit
    // reaches the handler as a value, but any text may arrive as a string.
    if (mode == 0) {
        payload = tv::ParseJson(rest);
        if (payload.is_discarded()) payload = Json(rest);
    } else if (mode == 1) {
        payload = Json(rest);
    } else {
        Json d = tv::ParseJson(rest);
        if (d.is_discarded()) d = Json(rest);
        payload = {{"en", route.event}, {"data", d}, {"err", (data[1] & 0x80) != 0}, {"msg", "m"}};
    }
    f.sock->Fire("res", payload);
    // Scene changes the answer asked for happen between frames.
    f.Frame();
    f.Frame();
    return 0;
}
