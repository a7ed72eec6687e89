#pragma once
// The platform services of the running client. The app installs the real
// backends at start-up; tests install fakes. Game and lobby code reaches the
// platform only through these.
#include "platform/render/renderer.h"

namespace tv {

class Http;
class Prefs;
class Device;
class Clock;

Renderer& Rend();
Http& HttpClient();
Prefs& PrefStore();
Device& Dev();

void SetRenderer(Renderer* r);
void SetHttp(Http* h);
void SetPrefs(Prefs* p);
void SetDevice(Device* d);

void ReleaseTexture(TextureId id);

}  // namespace tv
