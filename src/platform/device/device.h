#pragma once
// Device services the client asks of the platform.
#include <functional>
#include <memory>
#include <string>

namespace tv {

class Device {
public:
    virtual ~Device() = default;
    // Any network reachability (a non-loopback interface up).
    virtual bool NetworkReachable() = 0;
    // Stable per-device identifier: a hash, never the raw machine id.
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
// Where the device id comes from; the defaults are the system's.
struct SystemDeviceOptions {
    std::string machineIdFile = "/etc/machine-id";
    // Holds a random id when the machine has none; empty: the config
    // directory ($XDG_CONFIG_HOME/tavorin or ~/.config/tavorin).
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
    bool NetworkReachable() override { return reachable; }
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
