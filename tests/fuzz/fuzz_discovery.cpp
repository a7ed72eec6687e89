// Random discovery answers through the real discovery loop: whatever the
// server's HTTP side answers, the client must not crash, and an https base
// must never be given plain http addresses.
//
// Input layout: bit 0 of byte 0 picks the base address (http or https), bit
// 1 the HTTP status (200 or 500); the rest is the answer's body.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "session/state.h"
#include "support/fixture.h"

namespace {

struct World {
    tvtest::Fixture f;
    Config* config = nullptr;
    World() {
        tv::Node* s = f.rt->scenes.Persistent()->Add("Session");
        config = s->AddBehaviour<Config>(ServerType::Local, ConnectionType::ChooseServer, "1.5");
        f.Frame();  // the first discovery question
    }
};

World& TheWorld() {
    static auto* w = new World();
    return *w;
}

bool StartsWith(std::string s, const char* prefix) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    World& w = TheWorld();
    const bool tls = (data[0] & 1) != 0;
    const int status = (data[0] & 2) ? 500 : 200;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string base = tls ? "https://game.example/" : "http://127.0.0.1:3000/";

    // A finished discovery is started again, so every input meets the loop.
    if (w.f.http.pending.empty()) {
        w.config->connectionTyp = "ChooseServer";
        w.config->Start();
        w.f.Frame();
    }
    w.config->BaseURL = base;
    w.config->S3URL.clear();
    w.config->SocketServerURL.clear();
    const size_t asked = w.f.http.urls.size();
    if (!w.f.http.Answer("", status, body)) std::abort();
    // Past the pause before a retry: a refused answer has asked again by now.
    w.f.Advance(1.5, 10);
    const bool taken = w.f.http.urls.size() == asked;
    if (taken != w.f.http.pending.empty()) std::abort();
    if (tls && taken) {
        // Taken: nothing may have fallen back to plain http.
        if (StartsWith(w.config->BaseURL, "http://") || StartsWith(w.config->S3URL, "http://")) std::abort();
        if (!StartsWith(w.config->SocketServerURL, "wss://")) std::abort();
    }
    return 0;
}
