/*
 * Hands out the renderer, HTTP client, preferences and device through global pointers. Each getter
 * returns the installed object, or a static fallback built on first use. The setters only store
 * the pointer and take no ownership, so an installed object must stay alive until it is replaced
 * or set to null.
 */
#include "platform/services.h"

#include "platform/device/device.h"
#include "platform/http/http.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"

namespace tv {
namespace {
Renderer* g_renderer = nullptr;
Http* g_http = nullptr;
Prefs* g_prefs = nullptr;
Device* g_device = nullptr;

// Used before the app installs anything: answers safely, fetches nothing.
class NoHttp : public Http {
public:
    // Drops the callback uncalled, so code waiting for a response hears nothing, not even a
    // failure.
    HttpId Send(Owner, HttpRequest, std::function<void(const HttpResponse&)>) override {
        log::Line("http: no client installed");
        return 0;
    }
    void Cancel(HttpId) override {}
    void CancelOwner(Owner) override {}
    void Poll() override {}
    size_t Pending() const override { return 0; }
};
}  // namespace

Renderer& Rend() {
    static NullRenderer fallback;
    return g_renderer ? *g_renderer : fallback;
}
Http& HttpClient() {
    static NoHttp fallback;
    return g_http ? *g_http : fallback;
}
Prefs& PrefStore() {
    static Prefs fallback;
    return g_prefs ? *g_prefs : fallback;
}
Device& Dev() {
    static FakeDevice fallback;
    return g_device ? *g_device : fallback;
}

void SetRenderer(Renderer* r) { g_renderer = r; }
void SetHttp(Http* h) { g_http = h; }
void SetPrefs(Prefs* p) { g_prefs = p; }
void SetDevice(Device* d) { g_device = d; }

void ReleaseTexture(TextureId id) {
    // Id 0 means no texture.
    if (id) Rend().ReleaseTexture(id);
}

}  // namespace tv
