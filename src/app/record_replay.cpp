/*
 * Captures the state a run starts from as JSON, puts it back into a preference store, and wraps
 * the device for a replay. RecordingStart and RestorePrefs are a pair: the JSON type of each
 * stored value, text or integer, tells the second which setter to use.
 */
#include "app/record_replay.h"

#include "session/state.h"

namespace app {

namespace {

// The only preferences copied into a recording; a setting that a replay must start with has to be
// listed here.
const char* const kStoredKeys[] = {prefkey::LastLoginUser, prefkey::Mobile, prefkey::LNG, prefkey::Music,
                                   prefkey::Sound};

// Passes most calls to the device it owns and answers itself where a replay must not depend on the
// machine or act on it.
class RecordedDevice : public tv::Device {
public:
    RecordedDevice(std::unique_ptr<tv::Device> real, std::string id) : real_(std::move(real)), id_(std::move(id)) {}
    bool NetworkReachable() override { return true; }
    void SetServerAddress(const std::string& url) override { real_->SetServerAddress(url); }
    std::string UniqueId() override { return id_.empty() ? real_->UniqueId() : id_; }
    std::string Model() override { return real_->Model(); }
    std::string KindName() override { return real_->KindName(); }
    bool IsIOS() override { return real_->IsIOS(); }
    bool IsAndroid() override { return real_->IsAndroid(); }
    void SetKeepAwake(bool on) override { real_->SetKeepAwake(on); }
    // A replay opens nothing outside the client.
    bool OpenUrl(const std::string&) override { return true; }
    void SetClipboard(const std::string& text) override { real_->SetClipboard(text); }
    std::string Clipboard() override { return real_->Clipboard(); }

private:
    std::unique_ptr<tv::Device> real_;
    std::string id_;
};

}  // namespace

Json RecordingStart(const std::string& server, const tv::Prefs& prefs, uint32_t seed) {
    Json start = Json::object();
    start["server"] = server;
    Json stored = Json::object();
    for (const char* key : kStoredKeys) {
        if (!prefs.HasKey(key)) continue;
        // Texts and numbers, as the store keeps them.
        const std::string none = "\x01";
        // The store is asked for text with an improbable default. A key that exists but gives back
        // that default isn't held as text, so it is read as a number.
        const std::string text = prefs.GetString(key, none);
        if (text != none)
            stored[key] = text;
        else
            stored[key] = prefs.GetInt(key);
    }
    start["prefs"] = std::move(stored);
    // No device id: the server takes it as proof of the device, and a replay
    // needs none (what the client sends is compared with secrets as ***).
    start["seed"] = seed;
    return start;
}

void RestorePrefs(const Json& start, tv::Prefs& prefs) {
    const Json stored = start.value("prefs", Json::object());
    if (!stored.is_object()) return;
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        // Values of other types are skipped, and keys are not checked against kStoredKeys:
        // whatever the recording names is set.
        if (it->is_string())
            prefs.SetString(it.key(), it->get<std::string>());
        else if (it->is_number_integer())
            prefs.SetInt(it.key(), it->get<int>());
    }
}

std::unique_ptr<tv::Device> ReplayDevice(std::unique_ptr<tv::Device> real, std::string id) {
    return std::make_unique<RecordedDevice>(std::move(real), std::move(id));
}

}  // namespace app
