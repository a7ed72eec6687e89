#pragma once
// A client runtime on a hand-advanced clock with fake platform services.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/device/device.h"
#include "platform/http/http.h"
#include "platform/log.h"
#include "platform/net/socketio.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "platform/runtime.h"
#include "platform/services.h"

namespace tvtest {

// Requests wait until the test answers them.
class FakeHttp : public tv::Http {
public:
    struct Request {
        tv::HttpId id;
        tv::Owner owner;
        tv::HttpRequest req;
        std::function<void(const tv::HttpResponse&)> done;
    };
    tv::HttpId Send(tv::Owner owner, tv::HttpRequest req, std::function<void(const tv::HttpResponse&)> done) override;
    void Cancel(tv::HttpId id) override;
    void CancelOwner(tv::Owner owner) override;
    void Poll() override {}
    size_t Pending() const override { return pending.size(); }
    // Answers the oldest request for `urlPart` (any when empty).
    bool Answer(const std::string& urlPart, int status, const std::string& body);
    bool Fail(const std::string& urlPart, const std::string& error);
    std::vector<std::string> urls;  // every request sent, in order
    std::vector<Request> pending;
    tv::HttpId next = 1;
};

// A socket whose events the test raises by hand.
class FakeSocket : public tv::net::SocketIoClient {
public:
    void SetUpWS() override { ++setups; }
    void Connect() override { ++connects; }
    void Close() override {
        ++closes;
        if (autoCloseEvent) Fire("close");
    }
    void On(const std::string& event, Handler h) override { handlers[event] = std::move(h); }
    void Emit(const std::string& event, const Json& payload) override { emitted.push_back({event, payload}); }
    void Poll() override {}
    void Fire(const std::string& event, const Json& payload = Json()) {
        auto it = handlers.find(event);
        if (it != handlers.end() && it->second) it->second(jv::Doc::FromJson(payload));
    }
    int Count(const std::string& event) const {
        int n = 0;
        for (auto& e : emitted)
            if (e.first == event) ++n;
        return n;
    }
    std::map<std::string, Handler> handlers;
    std::vector<std::pair<std::string, Json>> emitted;
    int setups = 0, connects = 0, closes = 0;
    bool autoCloseEvent = true;
};

class Fixture {
public:
    Fixture();
    virtual ~Fixture();
    // Runs frames at 60 per second for `seconds` of clock time.
    void Advance(double seconds, double fps = 60);
    void Frame(const std::vector<tv::InputEvent>& events = {});
    // A tap on the node's centre, through the input system.
    void Tap(tv::Node* n);
    tv::ManualClock clock;
    tv::NullRenderer renderer;
    tv::SilentAudio audio;
    FakeHttp http;
    tv::FakeDevice device;
    tv::Prefs prefs;
    std::unique_ptr<tv::Runtime> rt;
};

}  // namespace tvtest
