/*
 * Holds two objects reached through their static Inst: GS, with device facts, VIP image paths and
 * popup tweens, and Config, with the server address and version. Each constructor publishes itself
 * as Inst, and the destructor clears it only if no newer object has taken its place. GS reads
 * Config when it builds a URL, and copes with there being none.
 */
#include "session/state.h"

#include "platform/device/device.h"
#include "platform/json/value.h"
#include "platform/scene/scene_manager.h"
#include "platform/services.h"
#include "platform/tween/tween.h"

GS* GS::Inst = nullptr;
Config* Config::Inst = nullptr;

GS::GS() {
    Inst = this;
    auto& dev = tv::Dev();
    // The frame rate target (60) belongs to the main loop; the screen must not
    // dim while a round is running.
    dev.SetKeepAwake(true);
    DEVICE_Id = dev.UniqueId();
    OS_Info = dev.Model() + " " + dev.KindName();
    // Every device that is not iOS is reported as android.
    DEVICE_Type = dev.IsIOS() ? "ios" : "android";
    // Both ends are included, giving 22 paths per list, so a level from 0 to 21 is also its index.
    for (int level = 0; level <= 21; ++level) {
        VIP_RING_LIST.push_back("vip/ring_" + std::to_string(level) + ".svg");
        VIP_LEVEL_LIST.push_back("vip/level_" + std::to_string(level) + ".svg");
    }
}

GS::~GS() {
    if (Inst == this) Inst = nullptr;
}

namespace {
// An open and a close on the same screen must not fight: the later one wins.
std::string PopupTweenId(const tv::Node* n) { return "iTwin:" + std::to_string(reinterpret_cast<uintptr_t>(n)); }
}  // namespace

void GS::iTwin_Open(tv::Node* screen) {
    if (!screen) return;
    tv::Tweens().Kill(PopupTweenId(screen));
    tv::Tweens().Scale(screen, {1, 1}, 0.3f)->SetEase(tv::Ease::OutExpo).SetId(PopupTweenId(screen));
}

void GS::iTwin_Close(tv::Node* screen, float duration) {
    if (!screen) return;
    // Uses the same id as iTwin_Open, so closing halfway through an opening stops that tween
    // first.
    tv::Tweens().Kill(PopupTweenId(screen));
    tv::Tweens().Scale(screen, {0, 0}, duration)->SetEase(tv::Ease::OutExpo).SetId(PopupTweenId(screen));
}

std::string GS::CheckURLContain(const std::string& path) const {
    // Offline, or before Config exists, the path comes back without a base.
    if (tv::Dev().NetworkReachable() && Config::Inst) return Config::Inst->BaseURL + path;
    return path;
}

std::string GS::GetCurrentScene() const { return tv::Scenes().ActiveName(); }

Config::Config(ServerType serverType, ConnectionType connectionType, std::string versionText, std::string baseOverride)
    : _serverType(serverType), _connectionType(connectionType) {
    Inst = this;
    allServer = {"http://live.tavorin.invalid:3000/", "http://127.0.0.1:3000/"};
    // The enum's value is the index, so the list must keep the enum's order.
    BaseURL = allServer[static_cast<int>(_serverType)];
    if (!baseOverride.empty()) {
        BaseURL = baseOverride;
        // CheckURLContain joins without a separator, so "host/api" becomes "host/api/" here.
        if (BaseURL.back() != '/') BaseURL += '/';
    }
    connectionTyp = _connectionType == ConnectionType::WebSocket ? "WebSocket" : "ChooseServer";
    // Text that does not parse as a number gives version 0.
    Version = jv::ParseFloat(versionText).value_or(0.f);
}

Config::~Config() {
    if (Inst == this) Inst = nullptr;
}
