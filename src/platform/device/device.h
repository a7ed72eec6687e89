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
// the window backend when one is attached.
struct DeviceHooks {
    std::function<bool(const std::string&)> openUrl;
    std::function<void(const std::string&)> setClipboard;
    std::function<std::string()> clipboard;
    std::function<void(bool)> keepAwake;
};
std::unique_ptr<Device> MakeSystemDevice(DeviceHooks hooks = {});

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
    bool OpenUrl(const std::string& url) override { lastUrl = url; return true; }
    void SetClipboard(const std::string& t) override { clip = t; }
    std::string Clipboard() override { return clip; }
};

}  // namespace tv
