#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/device/device.h"
#include "platform/log.h"

namespace fs = std::filesystem;

namespace {

class SystemDevice : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tavorin-device-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        tv::log::SetQuiet(true);
    }
    void TearDown() override {
        tv::log::SetQuiet(false);
        fs::remove_all(root);
    }
    std::string IdFor(const std::string& machineId, const std::string& stateDir = {}) {
        const fs::path file = root / ("machine-id-" + std::to_string(counter++));
        if (!machineId.empty()) std::ofstream(file) << machineId << "\n";
        return tv::MakeSystemDevice({}, {file.string(), stateDir})->UniqueId();
    }
    fs::path root;
    int counter = 0;
};

bool IsSha256Hex(const std::string& s) {
    return s.size() == 64 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST_F(SystemDevice, IdIsAStableHashNeverTheRawMachineId) {
    const std::string machine = "4c4c4544004a3710804bb4c04f4e4d32";
    const std::string id = IdFor(machine);
    EXPECT_TRUE(IsSha256Hex(id)) << id;
    EXPECT_EQ(id.find(machine), std::string::npos);
    EXPECT_EQ(IdFor(machine), id);
    EXPECT_NE(IdFor("4c4c4544004a3710804bb4c04f4e4d33"), id);
}

TEST_F(SystemDevice, MachineWithoutAnIdKeepsARandomOneAcrossRuns) {
    const std::string state = (root / "config" / "tavorin").string();  // not there yet
    const std::string id = IdFor("", state);
    EXPECT_TRUE(IsSha256Hex(id)) << id;
    EXPECT_EQ(IdFor("", state), id);
    struct stat st {};
    ASSERT_EQ(stat((state + "/device-id").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
    EXPECT_NE(IdFor("", (root / "elsewhere").string()), id);
}

TEST_F(SystemDevice, OfflineOverrideReportsNoNetwork) {
    auto dev = tv::MakeSystemDevice();
    setenv("TAVORIN_FAKE_OFFLINE", "1", 1);
    EXPECT_FALSE(dev->NetworkReachable());
    unsetenv("TAVORIN_FAKE_OFFLINE");
}

TEST_F(SystemDevice, OnlyWebAndMailLinksAreOpened) {
    std::vector<std::string> opened;
    tv::DeviceHooks hooks;
    hooks.openUrl = [&](const std::string& u) {
        opened.push_back(u);
        return true;
    };
    auto dev = tv::MakeSystemDevice(hooks);
    struct Case {
        std::string url;
        bool opens;
    };
    const Case cases[] = {
        {"https://t.me/tavorin_support", true},
        {"http://127.0.0.1:3000/Terms.php", true},
        {"HTTPS://EXAMPLE.ORG/x?a=1&b=2", true},
        {"mailto:support@example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"tg://resolve?domain=x", false},
        {"https://", false},
        {"", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"-https://example.org", false},
    };
    for (const auto& c : cases) {
        opened.clear();
        EXPECT_EQ(dev->OpenUrl(c.url), c.opens) << c.url;
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    }
}

}  // namespace
