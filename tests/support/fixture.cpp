/*
 * Holds HTTP requests until a test answers them, and steps a runtime on a clock that moves only
 * when told to. Answer and Fail both go through Take, which picks the waiting request. The Fixture
 * constructor installs its fakes as the global services before it makes the runtime, and Advance
 * and Tap reach that runtime through Frame.
 */
#include "support/fixture.h"

#include <algorithm>

#include "session/modules.h"

namespace tvtest {

tv::HttpId FakeHttp::Send(tv::Owner owner, tv::HttpRequest req, std::function<void(const tv::HttpResponse&)> done) {
    urls.push_back(req.url);
    tv::HttpId id = next++;
    pending.push_back({id, owner, std::move(req), std::move(done)});
    return id;
}

void FakeHttp::Cancel(tv::HttpId id) {
    pending.erase(std::remove_if(pending.begin(), pending.end(), [&](auto& p) { return p.id == id; }), pending.end());
}

void FakeHttp::CancelOwner(tv::Owner owner) {
    pending.erase(std::remove_if(pending.begin(), pending.end(), [&](auto& p) { return p.owner == owner; }),
                  pending.end());
}

static bool Take(std::vector<FakeHttp::Request>& pending, const std::string& part, FakeHttp::Request& out) {
    for (auto it = pending.begin(); it != pending.end(); ++it)
        if (part.empty() || it->req.url.find(part) != std::string::npos) {
            out = std::move(*it);
            pending.erase(it);
            return true;
        }
    return false;
}

bool FakeHttp::Answer(const std::string& urlPart, int status, const std::string& body) {
    Request p;
    // The request leaves `pending` before its callback runs, so a callback may send another one
    // without disturbing this one.
    if (!Take(pending, urlPart, p)) return false;
    tv::HttpResponse r;
    r.status = status;
    r.body.assign(body.begin(), body.end());
    if (status >= 400) r.error = "HTTP " + std::to_string(status);
    if (p.done) p.done(r);
    return true;
}

bool FakeHttp::Fail(const std::string& urlPart, const std::string& error) {
    Request p;
    if (!Take(pending, urlPart, p)) return false;
    tv::HttpResponse r;
    r.error = error;
    if (p.done) p.done(r);
    return true;
}

Fixture::Fixture() {
    tv::log::SetQuiet(true);
    // Each test registers the modules it needs.
    modules::Clear();
    tv::SetRenderer(&renderer);
    tv::SetAudio(&audio);
    tv::SetHttp(&http);
    tv::SetDevice(&device);
    tv::SetPrefs(&prefs);
    rt = std::make_unique<tv::Runtime>(clock);
}

Fixture::~Fixture() {
    // The runtime goes first, while the services it may still call during teardown are installed.
    rt.reset();
    tv::SetPrefs(nullptr);
    tv::SetDevice(nullptr);
    tv::SetHttp(nullptr);
    tv::SetAudio(nullptr);
    tv::SetRenderer(nullptr);
}

void Fixture::Frame(const std::vector<tv::InputEvent>& events) { rt->Step(events); }

void Fixture::Advance(double seconds, double fps) {
    // Rounds to whole frames, then fits the step so they add up to `seconds`: 0.62 s at 60 gives
    // 37 frames of about 16.8 ms.
    int frames = std::max(1, static_cast<int>(seconds * fps + 0.5));
    double step = seconds / frames;
    for (int i = 0; i < frames; ++i) {
        clock.Advance(step);
        Frame();
    }
}

void Fixture::Tap(tv::Node* n) {
    // Read once, so the release lands where the press did even if the node moves in between. The
    // clock stands still during a tap.
    tv::Vec2 p = n->WorldPosition();
    Frame({tv::InputEvent{tv::InputEvent::Kind::PointerDown, p, {}}});
    Frame({tv::InputEvent{tv::InputEvent::Kind::PointerUp, p, {}}});
}

}  // namespace tvtest
