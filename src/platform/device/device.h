#pragma once
// Device services the client asks of the platform.
#include <functional>
#include <memory>
#include <string>

namespace tv {

class Device {
public:
    virtual ~Device() = default;
    // Any network reachability: a non-loopback interface up, or the loopback
    // interface when the game server is on this machine (SetServerAddress).
    virtual bool NetworkReachable() = 0;
    // The game server's address (any of its http/https/ws/wss addresses).
    virtual void SetServerAddress(const std::string& url) = 0;
    // Stable per-device identifier. The server takes it as proof of the
    // device, so it is a secret: random, never derived from anything other
    // programs can read, never logged.
    virtual std::string UniqueId() = 0;
    virtual std::string Model() = 0;
    virtual std::string KindName() = 0;  // "Handheld", "Console", "Desktop"
    virtual bool IsIOS() = 0;
    virtual bool IsAndroid() = 0;
    virtual void SetKeepAwake(bool on) = 0;
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual void SetClipboard(const std::string& text) = 0;
    virtual std::string Clipboard() = 0;
};

// The desktop's real device (device_sys.cpp); clipboard and links go through
// the window backend when one is attached. Without a window the clipboard
// lives in memory and links are handed to xdg-open.
//
// OpenUrl opens only http:, https: and mailto: addresses (the links come from
// the server). NetworkReachable reports false while the environment variable
// TAVORIN_FAKE_OFFLINE is 1: a QA and test aid for the offline paths.
struct DeviceHooks {
    std::function<bool(const std::string&)> openUrl;
    std::function<void(const std::string&)> setClipboard;
    std::function<std::string()> clipboard;
    std::function<void(bool)> keepAwake;
};
// Where the device id is kept.
struct SystemDeviceOptions {
    // The folder of the preference store, which keeps the id (256 random
    // bits made at first start) in the file "device-id", private to the
    // user. Empty: the default store's folder ($XDG_CONFIG_HOME/tavorin or
    // ~/.config/tavorin). A separate file, so a log-out, which erases the
    // preferences, does not make the device a new one.
    std::string stateDir;
};
std::unique_ptr<Device> MakeSystemDevice(DeviceHooks hooks = {}, SystemDeviceOptions options = {});

// For tests: every answer is a field.
class FakeDevice : public Device {
public:
    bool reachable = true;
    std::string id = "test-device";
    std::string lastUrl, clip;
    bool keepAwake = false;
    std::string serverAddress;
    bool NetworkReachable() override { return reachable; }
    void SetServerAddress(const std::string& url) override { serverAddress = url; }
    std::string UniqueId() override { return id; }
    std::string Model() override { return "TestModel"; }
    std::string KindName() override { return "Desktop"; }
    bool IsIOS() override { return false; }
    bool IsAndroid() override { return false; }
    void SetKeepAwake(bool on) override { keepAwake = on; }
    bool OpenUrl(const std::string& url) override {
        lastUrl = url;
        return true;
    }
    void SetClipboard(const std::string& t) override { clip = t; }
    std::string Clipboard() override { return clip; }
};

}  // namespace tv
