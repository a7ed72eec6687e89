/*
 * Checks the settings store against real files in a temporary folder: typed values, damaged files,
 * interrupted writes, links and failed writes. Most tests prepare the bytes on disk, open a store
 * on them, change a value, and then read the file back or open a second store, so that what is
 * checked is the file and not the first store's memory. Messages are checked through a log file in
 * the same folder, flushed before it is read. The default path test works on the process
 * environment instead, and puts it back at the end.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// the same here. Binary mode keeps the bytes as they are.
std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The stream closes on return, so a store opened on the next line sees
// all the bytes.
void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << bytes;
}

// Directory order is unspecified, so the names are sorted before they are compared. Comparing the
// complete list also catches leftover files that a test did not think of.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Gives each test its own folder and sends the log into it. Tests that list the root folder
// therefore have to expect log.txt among the names.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tavorin-prefs-XXXXXX").string();
        // mkdtemp replaces the X characters inside the buffer it is given, so tmpl has to be
        // modifiable and holds the real folder name only after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        logFile = root / "log.txt";
        tv::log::SetQuiet(true);
        tv::log::SetFile(logFile.string());
    }
    void TearDown() override {
        // The log is turned away from the folder before the folder is deleted. Log settings are
        // shared by the whole process, so they must not leak into the next test.
        tv::log::SetFile("");
        tv::log::SetQuiet(false);
        fs::remove_all(root);
    }
    fs::path root;
    fs::path logFile;
};

TEST_F(PrefsTest, ValuesSurviveANewInstanceWithTheirTypes) {
    const fs::path file = root / "a" / "b" / "prefs.json";  // directories do not exist yet
    {
        // The first store is gone at the end of this block, so the values read below can only have
        // come from the file.
        tv::Prefs p(file.string());
        p.SetString("Last_Login_User", "guest");
        p.SetString("mobile", "9876543210");
        p.SetInt("LNG", 3);
        p.SetInt("music", 1);
        p.SetInt("sound", 0);
        p.SetInt("music", 7);
    }
    tv::Prefs p(file.string());
    EXPECT_EQ(p.GetString("Last_Login_User"), "guest");
    EXPECT_EQ(p.GetString("mobile"), "9876543210");
    EXPECT_EQ(p.GetInt("LNG", -1), 3);
    EXPECT_EQ(p.GetInt("music", -1), 7);
    EXPECT_TRUE(p.HasKey("sound"));
    // The fallback is -1, so a result of 0 shows a stored zero and not a missing key.
    EXPECT_EQ(p.GetInt("sound", -1), 0);
    EXPECT_FALSE(p.HasKey("missing"));
    EXPECT_EQ(p.GetInt("missing", 5), 5);
    // Strict types: a text is no int and a number is no text.
    EXPECT_EQ(p.GetInt("mobile", -1), -1);
    EXPECT_EQ(p.GetString("LNG", "none"), "none");

    // On disk an int is a JSON number and a text a JSON string.
    Json disk = Json::parse(ReadAll(file));
    EXPECT_TRUE(disk["LNG"].is_number_integer());
    EXPECT_TRUE(disk["mobile"].is_string());

    p.DeleteKey("mobile");
    // The temporary store reads the file while p is still alive: a deletion has to reach the disk
    // at once, not when p is destroyed.
    EXPECT_FALSE(tv::Prefs(file.string()).HasKey("mobile"));
    p.DeleteAll();
    tv::Prefs after(file.string());
    EXPECT_FALSE(after.HasKey("LNG"));
    EXPECT_FALSE(after.HasKey("Last_Login_User"));
}

TEST_F(PrefsTest, WritesLeaveOnlyTheStoreAndKeepForeignMembers) {
    const fs::path file = root / "prefs.json";
    // None of these extra members can be read as an int: 1.5 is a fraction and 10000000000 is
    // above the 32-bit maximum of 2147483647. GetInt must give the fallback, not a cut-off number,
    // yet the members have to survive later writes.
    WriteAll(file, R"({"LNG": 2, "list": [1, 2], "ratio": 1.5, "huge": 10000000000})");
    tv::Prefs p(file.string());
    EXPECT_FALSE(p.damaged());
    EXPECT_EQ(p.GetInt("ratio", -1), -1);
    EXPECT_EQ(p.GetInt("huge", -1), -1);
    EXPECT_TRUE(p.HasKey("list"));
    // Several writes in a row give temporary files a chance to pile up. The last i is 5, so music
    // ends as 5 % 2 = 1, the value expected on disk below.
    for (int i = 0; i < 6; ++i) p.SetInt("music", i % 2);
    // Text from outside may be invalid UTF-8; it must not stop the write.
    p.SetString("mobile", std::string("98\xff\xfe", 4));

    EXPECT_EQ(Names(root), (std::vector<std::string>{"log.txt", "prefs.json"}));
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The mask 077 picks out the group and other permission bits, and all of them have to be
    // clear.
    EXPECT_EQ(st.st_mode & 077, 0u) << "the store holds a phone number: owner only";
    Json disk = Json::parse(ReadAll(file));
    EXPECT_EQ(disk["list"], Json::parse("[1, 2]"));
    EXPECT_EQ(disk["LNG"], 2);
    EXPECT_EQ(disk["music"], 1);
    // Only the two valid leading characters are compared, so the test does not fix what becomes of
    // the invalid bytes after them.
    EXPECT_EQ(tv::Prefs(file.string()).GetString("mobile").substr(0, 2), "98");
}

TEST_F(PrefsTest, DamagedFileIsEmptyLoggedAndKeptUntilTheNextChange) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Some rows are valid JSON but still count as damage, because the top level must be an object.
    // The binary row passes its length of 13, since its leading zero byte would otherwise end the
    // string. In the last row 64 arrays inside the object make 65 levels, which is refused.
    const Case cases[] = {
        {"garbage", "this is not json {{"},
        {"array", "[1, 2, 3]"},
        {"string", "\"LNG\""},
        {"truncated", "{\"LNG\": 3, \"mus"},
        {"empty", ""},
        {"binary", std::string("\x00\xff\x13{\"LNG\":1}\xfe", 13)},
        {"bad utf-8", "{\"mobile\": \"\xc3\x28\"}"},
        // Writing or copying such a value would recurse once per level.
        {"nested 200k deep", std::string(200000, '[') + std::string(200000, ']')},
        {"member nested 200k deep", "{\"LNG\":" + std::string(200000, '[') + std::string(200000, ']') + "}"},
        {"member nested one level too deep", "{\"LNG\":" + std::string(64, '[') + std::string(64, ']') + "}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = root / "store";
        // Each case starts in a new folder, so a .damaged copy from the case before cannot satisfy
        // the checks below.
        fs::remove_all(dir);
        fs::create_directory(dir);
        const fs::path file = dir / "prefs.json";
        WriteAll(file, c.bytes);
        WriteAll(logFile, "");

        tv::Prefs p(file.string());
        EXPECT_TRUE(p.damaged());
        EXPECT_FALSE(p.HasKey("LNG"));
        EXPECT_EQ(p.GetInt("LNG", 9), 9);
        tv::log::Flush();
        EXPECT_NE(ReadAll(logFile).find("prefs.json is damaged"), std::string::npos) << ReadAll(logFile);
        // Reading does not touch the file.
        EXPECT_EQ(ReadAll(file), c.bytes);

        // The first change is what ends the damaged state: the old bytes move to
        // prefs.json.damaged and a new store is written with just this value.
        p.SetInt("LNG", 4);
        EXPECT_FALSE(p.damaged());
        // With false as the last argument a parse error gives a discarded value instead of an
        // exception, so the is_object check reports it.
        Json disk = Json::parse(ReadAll(file), nullptr, false);
        ASSERT_TRUE(disk.is_object());
        EXPECT_EQ(disk, Json::parse(R"({"LNG": 4})"));
        EXPECT_EQ(ReadAll(dir / "prefs.json.damaged"), c.bytes);
        EXPECT_EQ(Names(dir), (std::vector<std::string>{"prefs.json", "prefs.json.damaged"}));
        EXPECT_EQ(tv::Prefs(file.string()).GetInt("LNG"), 4);
    }
}

// Deleting everything must write an empty object even though the damaged store already looks
// empty. If it were skipped as no change, the old user name would stay on disk.
TEST_F(PrefsTest, LogOutReplacesADamagedFile) {
    const fs::path file = root / "prefs.json";
    WriteAll(file, "{\"Last_Login_User\": \"guest\"");  // truncated
    tv::Prefs p(file.string());
    p.DeleteAll();
    EXPECT_EQ(Json::parse(ReadAll(file)), Json::object());
}

TEST(PrefsPath, DefaultFollowsTheBaseDirectoryRules) {
    auto keep = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        // The text is copied because a later setenv may invalidate the pointer from getenv. The
        // optional tells an unset variable from one set to an empty text, so restore can bring
        // back either state.
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            setenv(name, v->c_str(), 1);
        else
            unsetenv(name);
    };
    const auto xdg = keep("XDG_CONFIG_HOME");
    const auto home = keep("HOME");
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        const char* expected;
    };
    // Only an absolute XDG_CONFIG_HOME is used. The other rows fall back to .config under HOME.
    const Case cases[] = {
        {"/cfg", "/home/p", "/cfg/tavorin/prefs.json"},
        {nullptr, "/home/p", "/home/p/.config/tavorin/prefs.json"},
        {"", "/home/p", "/home/p/.config/tavorin/prefs.json"},
        {"relative/dir", "/home/p", "/home/p/.config/tavorin/prefs.json"},
    };
    for (const auto& c : cases) {
        if (c.xdg)
            setenv("XDG_CONFIG_HOME", c.xdg, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(tv::Prefs::DefaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    restore("XDG_CONFIG_HOME", xdg);
    restore("HOME", home);
}

TEST_F(PrefsTest, TemporariesOfKilledWritesGoAtTheNextStartOnesBeingWrittenStay) {
    const fs::path file = root / "prefs.json";
    WriteAll(file, R"({"LNG": 2})");
    WriteAll(root / "prefs.json.tmp-a1B2c3", R"({"LNG": 5, "mus)");  // a write killed half-way
    WriteAll(root / "prefs.json.tmp-Zz9yY8", "");
    // The name has the same ending but belongs to another store, so the clean-up has to match the
    // full prefs.json.tmp- prefix.
    WriteAll(root / "other.json.tmp-a1B2c3", "not ours");
    // Another client writing the same store right now holds its file locked.
    const fs::path live = root / "prefs.json.tmp-LiVe00";
    WriteAll(live, "{");
    // A flock belongs to the open file, not to the process, so a lock held through this descriptor
    // also blocks the store's own attempt in the same process. That lets one process play both
    // clients. The descriptor must stay open until the names have been checked, because closing it
    // releases the lock.
    const int fd = open(live.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);

    tv::Prefs p(file.string());
    EXPECT_EQ(p.GetInt("LNG"), 2);
    EXPECT_EQ(Names(root),
              (std::vector<std::string>{"log.txt", "other.json.tmp-a1B2c3", "prefs.json", "prefs.json.tmp-LiVe00"}));
    tv::log::Flush();
    EXPECT_NE(ReadAll(logFile).find("prefs.json.tmp-a1B2c3"), std::string::npos) << ReadAll(logFile);
    close(fd);

    // A write that dies leaves nothing the next start keeps.
    fs::remove(live);
    WriteAll(root / "prefs.json.tmp-Q7q7Q7", "{}");
    tv::Prefs again(file.string());
    EXPECT_EQ(Names(root), (std::vector<std::string>{"log.txt", "other.json.tmp-a1B2c3", "prefs.json"}));
}

TEST_F(PrefsTest, AFailedWriteNamesItsRealCause) {
    // A plain file where the store's folder, or a folder above it, should be.
    WriteAll(root / "blocker", "");
    // In the first case the folder itself is a plain file, in the second its parent is. Both must
    // be reported as "Not a directory", with the folder's name.
    for (const fs::path& folder : {root / "blocker", root / "blocker" / "tavorin"}) {
        SCOPED_TRACE(folder);
        WriteAll(logFile, "");
        tv::Prefs p((folder / "prefs.json").string());
        // A message built from errno after it was cleared would end in "Success". Starting from 0
        // makes the check below catch an error code that was not taken from the failing call.
        errno = 0;  // as the value readers leave it, between the start and a change
        p.SetInt("LNG", 1);
        tv::log::Flush();
        const std::string log = ReadAll(logFile);
        EXPECT_NE(log.find("could not create " + folder.string() + ": Not a directory"), std::string::npos) << log;
        EXPECT_EQ(log.find("Success"), std::string::npos) << log;
    }
}

TEST_F(PrefsTest, ALinkedStoreIsWrittenWhereTheLinkPoints) {
    // Absolute and relative links, and a chain of two.
    fs::create_directories(root / "dotfiles" / "tavorin");
    const fs::path target = root / "dotfiles" / "tavorin" / "prefs.json";
    WriteAll(target, R"({"LNG": 2})");
    fs::create_directories(root / "config");
    const fs::path hop = root / "config" / "hop.json";
    // A relative link is resolved from the folder that holds it: from config, the path ../dotfiles
    // leads to root/dotfiles. The chain is root/prefs.json, then config/hop.json, then the target.
    fs::create_symlink("../dotfiles/tavorin/prefs.json", hop);
    const fs::path link = root / "prefs.json";
    fs::create_symlink(hop, link);

    tv::Prefs p(link.string());
    EXPECT_EQ(p.GetInt("LNG"), 2);
    p.SetInt("music", 1);
    // Renaming a new file over the link would replace it with a plain file and leave the target
    // old. Both links must still be links, and the target must hold the new value.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_symlink(hop));
    EXPECT_EQ(fs::read_symlink(hop), "../dotfiles/tavorin/prefs.json");
    EXPECT_EQ(Json::parse(ReadAll(target)), Json::parse(R"({"LNG": 2, "music": 1})"));
    EXPECT_EQ(Names(root / "dotfiles" / "tavorin"), std::vector<std::string>{"prefs.json"});
    EXPECT_EQ(tv::Prefs(link.string()).GetInt("music"), 1);

    // A damaged file behind the link is kept beside the file it was.
    WriteAll(target, "{{");
    // A new store is needed here, since p read the target before it was spoilt.
    tv::Prefs damaged(link.string());
    damaged.SetInt("LNG", 3);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(root / "dotfiles" / "tavorin" / "prefs.json.damaged"), "{{");
    EXPECT_EQ(Json::parse(ReadAll(target)), Json::parse(R"({"LNG": 3})"));
}

}  // namespace
