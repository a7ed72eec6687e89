// The debug log: lines held until the frame's flush, the file rotated at its
// limit keeping two old files, readable by its user only, stderr only when
// asked for.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/log.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class Log : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tavorin-log-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / "client.log";
    }
    void TearDown() override {
        tv::log::SetFile("");
        tv::log::SetEcho(false);
        tv::log::SetQuiet(false);
        fs::remove_all(dir);
    }
    // What the log wrote to stderr while `body` ran.
    template <typename F>
    std::string Stderr(F body) {
        tv::log::Flush();
        std::fflush(stderr);
        const fs::path capture = dir / "stderr.txt";
        int saved = dup(STDERR_FILENO);
        FILE* f = std::fopen(capture.c_str(), "w");
        dup2(fileno(f), STDERR_FILENO);
        body();
        tv::log::Flush();
        dup2(saved, STDERR_FILENO);
        close(saved);
        std::fclose(f);
        return ReadAll(capture);
    }
    fs::path dir, file;
};

TEST_F(Log, LinesReachTheFileAtTheFlushInOrder) {
    tv::log::SetFile(file.string());
    tv::log::Line("first");
    {
        tv::log::Entry e;
        e << "second "
          << "in pieces";
        // A line logged while another is being built is a line of its own.
        tv::log::Line("nested");
    }
    EXPECT_EQ(ReadAll(file), "");
    tv::log::Flush();
    EXPECT_EQ(ReadAll(file), "first\nnested\nsecond in pieces\n");
    tv::log::Line("third");
    tv::log::SetFile("");  // closing writes what is pending
    EXPECT_EQ(ReadAll(file), "first\nnested\nsecond in pieces\nthird\n");
}

TEST_F(Log, TheFileRotatesAtItsLimitKeepingTwoOldOnes) {
    tv::log::SetFile(file.string(), 100, 2);
    const std::string line(19, 'x');  // 20 bytes with its newline
    for (int i = 0; i < 40; ++i) {
        tv::log::Line(std::to_string(i % 10) + line.substr(1));
        tv::log::Flush();
    }
    tv::log::SetFile("");
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(fs::exists(dir / "client.log.1"));
    EXPECT_TRUE(fs::exists(dir / "client.log.2"));
    EXPECT_FALSE(fs::exists(dir / "client.log.3"));
    for (const char* name : {"client.log", "client.log.1", "client.log.2"}) {
        EXPECT_EQ(fs::file_size(dir / name), 100u) << name;
    }
    // The newest lines are in the file itself, the ones before in .1.
    EXPECT_EQ(ReadAll(file).substr(0, 1), "5");
    EXPECT_EQ(ReadAll(dir / "client.log.1").substr(0, 1), "0");
    EXPECT_EQ(ReadAll(dir / "client.log.2").substr(0, 1), "5");

    // A file left from an earlier run counts towards the limit.
    tv::log::SetFile(file.string(), 100, 2);
    tv::log::Line("next run");
    tv::log::Flush();
    tv::log::SetFile("");
    EXPECT_EQ(ReadAll(file), "next run\n");
    EXPECT_EQ(ReadAll(dir / "client.log.1").substr(0, 1), "5");
}

TEST_F(Log, TheFileIsTheUsersAloneEvenWhenAnOlderOneWasOpenToAll) {
    { std::ofstream(file) << "old\n"; }
    fs::permissions(file,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    tv::log::SetFile(file.string());
    tv::log::Line("new");
    tv::log::SetFile("");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadAll(file), "old\nnew\n");
}

// Blocks are reserved ahead of the writes; none is left behind a closed or
// rotated file, and what is in the files is only what was logged.
TEST_F(Log, ReservedSpaceIsGivenBackWhenAFileIsDone) {
    auto allocated = [](const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? static_cast<std::size_t>(st.st_blocks) * 512 : 0;
    };
    const std::string line(999, 'r');  // 1000 bytes with its newline
    tv::log::SetFile(file.string(), 1'500'000, 1);
    for (int i = 0; i < 1600; ++i) {  // 1.6 MB: one rotation
        tv::log::Line(line);
        if (i % 100 == 99) tv::log::Flush();
    }
    tv::log::SetFile("");
    const fs::path old = dir / "client.log.1";
    ASSERT_TRUE(fs::exists(old));
    for (const fs::path& p : {file, old}) {
        SCOPED_TRACE(p.string());
        const std::size_t size = fs::file_size(p);
        EXPECT_EQ(size % 1000, 0u);
        EXPECT_EQ(ReadAll(p), [&] {
            std::string all;
            for (std::size_t i = 0; i < size / 1000; ++i) all += line + "\n";
            return all;
        }());
        EXPECT_LT(allocated(p), size + (64u << 10)) << "reserved blocks given back";
    }
    EXPECT_EQ(fs::file_size(file) + fs::file_size(old), 1'600'000u);
}

TEST_F(Log, StderrOnlyWithoutAFileOrWhenAsked) {
    tv::log::SetFile(file.string());
    EXPECT_EQ(Stderr([] { tv::log::Line("to the file only"); }), "");
    tv::log::SetEcho(true);
    EXPECT_EQ(Stderr([] { tv::log::Line("echoed"); }), "echoed\n");
    tv::log::SetQuiet(true);
    EXPECT_EQ(Stderr([] { tv::log::Line("quiet wins"); }), "");
    tv::log::SetQuiet(false);
    tv::log::SetEcho(false);
    tv::log::SetFile("");
    EXPECT_EQ(ReadAll(file), "to the file only\nechoed\nquiet wins\n");
    EXPECT_EQ(Stderr([] { tv::log::Line("no file: stderr"); }), "no file: stderr\n");
}

TEST_F(Log, TimeTextIsDayMonthYearAndClock) {
    const std::string t = tv::log::NowText();
    ASSERT_EQ(t.size(), 19u) << t;
    EXPECT_EQ(t[2], '-');
    EXPECT_EQ(t[5], '-');
    EXPECT_EQ(t[10], ' ');
    EXPECT_EQ(t[13], ':');
    EXPECT_EQ(t[16], ':');
}

}  // namespace
