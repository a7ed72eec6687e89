// Rasters kept on disk between runs: read back exactly as stored, never
// mistaken for another picture or size, and a damaged or foreign file is a
// miss that removes it, never wrong pixels.
#include "platform/render/picture_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/log.h"

namespace fs = std::filesystem;

namespace {

// A folder for one test, removed before and after it. The constructor does not create it, so a
// cache has to make its own folder. The log is quiet meanwhile, since many cases provoke failures
// on purpose.
struct Folder {
    // The process id keeps test runs at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("tavorin_pictures_" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(dir);
        tv::log::SetQuiet(true);
    }
    ~Folder() {
        std::error_code ec;
        // The form with an error code does not throw for file system errors, which matters in a
        // destructor.
        fs::remove_all(dir, ec);
        tv::log::SetQuiet(false);
    }
    // A folder that does not exist gives an empty list, because the error code is ignored.
    std::vector<fs::path> Entries() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path());
        return out;
    }
};

// A picture with every kind of pixel: opaque, see-through, half-covered.
std::vector<uint32_t> Picture(int w, int h, uint32_t seed) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    // Multiplying by an odd number gives each index its own 32-bit value, so a shifted pixel or
    // row cannot pass for the right one.
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint32_t>((i * 2654435761u) ^ seed);
    return px;
}

TEST(PictureCache, GivesBackWhatItKeptForThatPictureAndSizeOnly) {
    Folder f;
    const std::string table = tv::PictureCache::Digest("<svg>table</svg>");
    const std::string chip = tv::PictureCache::Digest("<svg>chip</svg>");
    EXPECT_EQ(table.size(), 32u);
    EXPECT_NE(table, chip);
    EXPECT_EQ(table, tv::PictureCache::Digest("<svg>table</svg>"));
    const auto px = Picture(37, 21, 7);
    {
        // The block ends the first cache, so the second has to find the entry on disk.
        tv::PictureCache cache(f.dir.string());
        cache.Store(table, 37, 21, px.data(), 37, true);
    }
    // Another run reads it back, into a wider buffer too.
    tv::PictureCache cache(f.dir.string());
    std::vector<uint32_t> back(37 * 21, 0);
    bool opaque = false;
    ASSERT_TRUE(cache.Load(table, 37, 21, back.data(), 37, opaque));
    EXPECT_EQ(back, px);
    EXPECT_TRUE(opaque);
    // The buffer has rows of 40 for a picture 37 wide. The three extra columns are filled with a
    // marker that Load must leave untouched.
    std::vector<uint32_t> wide(40 * 21, 0xdeadbeef);
    ASSERT_TRUE(cache.Load(table, 37, 21, wide.data(), 40, opaque));
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(wide[y * 40 + x], x < 37 ? px[y * 37 + x] : 0xdeadbeef) << x << "," << y;
    // Another picture, another size: nothing.
    EXPECT_FALSE(cache.Load(chip, 37, 21, back.data(), 37, opaque));
    // One column more or one row fewer is already a different entry; nothing is scaled or cropped
    // to fit.
    EXPECT_FALSE(cache.Load(table, 38, 21, back.data(), 38, opaque));
    EXPECT_FALSE(cache.Load(table, 37, 20, back.data(), 37, opaque));

    // Rows stored from a wider buffer come back packed.
    std::vector<uint32_t> strided(50 * 10);
    // Each value names its row and column. Row 2, column 3 is 2003: it is stored from index 2 * 50
    // + 3 = 103 and must come back at 2 * 45 + 3 = 93.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 50; ++x) strided[y * 50 + x] = static_cast<uint32_t>(y * 1000 + x);
    cache.Store(chip, 45, 10, strided.data(), 50, false);
    std::vector<uint32_t> packed(45 * 10);
    ASSERT_TRUE(cache.Load(chip, 45, 10, packed.data(), 45, opaque));
    EXPECT_FALSE(opaque);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 45; ++x) ASSERT_EQ(packed[y * 45 + x], static_cast<uint32_t>(y * 1000 + x));
}

TEST(PictureCache, ADamagedOrForeignEntryIsAMissAndGoes) {
    Folder f;
    const std::string d = tv::PictureCache::Digest("<svg>panel</svg>");
    const auto px = Picture(64, 64, 3);
    const struct {
        const char* what;
        void (*spoil)(const fs::path&);
    } cases[] = {
        {"a byte flipped in the pixels",
         [](const fs::path& p) {
             // The file keeps its length, so only a check of the content can notice this.
             // Switching a stream between reading and writing needs a seek in between, and reading
             // moved the position on, so it is set again before the put. The XOR with a non-zero
             // value makes sure the byte really changes.
             std::fstream io(p, std::ios::in | std::ios::out | std::ios::binary);
             io.seekg(0, std::ios::end);
             const auto size = static_cast<long>(io.tellg());
             io.seekp(size / 2 + 10);
             char c = 0;
             io.seekg(size / 2 + 10);
             io.get(c);
             io.seekp(size / 2 + 10);
             io.put(static_cast<char>(c ^ 0x5a));
         }},
        {"cut short", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) - 9); }},
        {"empty", [](const fs::path& p) { fs::resize_file(p, 0); }},
        {"another format's file", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << "PNG\r\n garbage"; }},
        {"made by another version",
         [](const fs::path& p) {
             std::fstream io(p, std::ios::in | std::ios::out | std::ios::binary);
             // Just the byte at offset 4 is replaced; the length and all other bytes stay as they
             // were stored.
             io.seekp(4);
             io.put(static_cast<char>(99));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tv::PictureCache cache(f.dir.string());
        cache.Store(d, 64, 64, px.data(), 64, false);
        auto entries = f.Entries();
        // Exactly one file must exist, or entries[0] might not be the entry that Load reads below.
        ASSERT_EQ(entries.size(), 1u);
        c.spoil(entries[0]);
        std::vector<uint32_t> back(64 * 64, 0);
        bool opaque = true;
        // The failed Load itself removes the file, as the empty folder on the next line shows, so
        // a bad entry is not read again on every run.
        EXPECT_FALSE(cache.Load(d, 64, 64, back.data(), 64, opaque));
        EXPECT_TRUE(f.Entries().empty()) << "the spoilt entry is removed";
        // Stored again, it reads back whole.
        cache.Store(d, 64, 64, px.data(), 64, false);
        ASSERT_TRUE(cache.Load(d, 64, 64, back.data(), 64, opaque));
        EXPECT_EQ(back, px);
        fs::remove_all(f.dir);
    }
}

// Twelve pictures of 64 * 64 * 4 = 16384 bytes go into a limit of 102400, which has room for about
// six. Picture 0 is the oldest but is loaded in every round, so age alone must not decide what
// goes.
TEST(PictureCache, StaysUnderItsLimitLettingTheLeastRecentlyUsedGo) {
    Folder f;
    // Noise barely compresses: each entry takes about its raw 16 KiB.
    const uint64_t limit = 100 * 1024;
    tv::PictureCache cache(f.dir.string(), limit);
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        names.push_back(tv::PictureCache::Digest("picture " + std::to_string(i)));
        std::vector<uint32_t> px(64 * 64);
        uint32_t x = 0x9e3779b9u * (i + 1);
        // A simple number generator fills the picture. Its seed depends on i, so the pictures
        // differ from one another, and the noise keeps compression from fitting all twelve under
        // the limit.
        for (auto& p : px) p = x = x * 1664525u + 1013904223u;
        cache.Store(names.back(), 64, 64, px.data(), 64, false);
        // The first picture is drawn again and again.
        std::vector<uint32_t> back(64 * 64);
        bool opaque = false;
        // Besides checking the entry, this load counts as a use and is what keeps picture 0 from
        // being dropped.
        EXPECT_TRUE(cache.Load(names[0], 64, 64, back.data(), 64, opaque)) << i;
        // File times are coarse on some file systems: make the order plain.
        for (const auto& e : f.Entries()) {
            // Entry names start with the digest, which is how picture 0 is recognised and left
            // out. The other entries grow 100 seconds older each round, so picture 1 ends up older
            // than picture 2, and so on.
            if (e.filename().string().starts_with(names[0])) continue;
            std::error_code ec;
            auto t = fs::last_write_time(e, ec);
            fs::last_write_time(e, t - std::chrono::seconds(100), ec);
        }
    }
    uint64_t total = 0;
    for (const auto& e : f.Entries()) total += fs::file_size(e);
    // Both totals are checked: the real size of the files, and the cache's own count, which could
    // drift away from it.
    EXPECT_LE(total, limit);
    EXPECT_LE(cache.bytes(), limit);
    // A cache that emptied itself at the limit would pass the size checks, so a few entries must
    // remain.
    EXPECT_GE(f.Entries().size(), 3u);
    std::vector<uint32_t> back(64 * 64);
    bool opaque = false;
    EXPECT_TRUE(cache.Load(names[0], 64, 64, back.data(), 64, opaque)) << "used most: kept";
    EXPECT_TRUE(cache.Load(names[11], 64, 64, back.data(), 64, opaque)) << "the newest: kept";
    EXPECT_FALSE(cache.Load(names[1], 64, 64, back.data(), 64, opaque)) << "the oldest unused: gone";
}

TEST(PictureCache, WithoutAUsableFolderNothingIsKeptAndNothingFails) {
    Folder f;
    const auto px = Picture(8, 8, 1);
    std::vector<uint32_t> back(64);
    bool opaque = false;
    // Without a folder the cache is switched off: Store does nothing and Load is a miss, so
    // callers need no special case.
    tv::PictureCache off;
    EXPECT_FALSE(off.enabled());
    off.Store("abc", 8, 8, px.data(), 8, true);
    EXPECT_FALSE(off.Load("abc", 8, 8, back.data(), 8, opaque));

    // A file where the folder should be.
    fs::create_directories(f.dir);
    // The path exists but is a plain file, so no entry can be created beneath it.
    std::ofstream(f.dir / "blocked") << "x";
    tv::PictureCache blocked((f.dir / "blocked").string());
    blocked.Store("abc", 8, 8, px.data(), 8, true);
    EXPECT_FALSE(blocked.Load("abc", 8, 8, back.data(), 8, opaque));

    // Sizes it does not keep.
    tv::PictureCache cache(f.dir.string());
    cache.Store("abc", 0, 8, px.data(), 8, true);
    // A row length of 4 is less than the width of 8, so each row would run into the next. Such a
    // call stores nothing, just like the zero width above.
    cache.Store("abc", 8, 8, px.data(), 4, true);  // rows overlap
    EXPECT_EQ(f.Entries().size(), 1u) << "only the blocking file";
    // Files a run stopped half-way through writing are cleared away; one
    // being written right now (another client's) is left alone.
    std::ofstream(f.dir / "0123-8x8.px.tmp4242") << "half";
    // Age tells the two temporary files apart: one is set back five minutes and counts as
    // abandoned, the other was written just now.
    fs::last_write_time(f.dir / "0123-8x8.px.tmp4242", fs::file_time_type::clock::now() - std::chrono::minutes(5));
    std::ofstream(f.dir / "4567-8x8.px.tmp4343") << "busy";
    tv::PictureCache next(f.dir.string());
    // The clean-up is checked after a Store, so the test does not depend on whether opening or
    // storing does it.
    next.Store("abc", 8, 8, px.data(), 8, true);
    EXPECT_FALSE(fs::exists(f.dir / "0123-8x8.px.tmp4242"));
    EXPECT_TRUE(fs::exists(f.dir / "4567-8x8.px.tmp4343"));
    EXPECT_TRUE(next.Load("abc", 8, 8, back.data(), 8, opaque));
}

TEST(PictureCache, KeepsItsFolderToItsUserAndFollowsNoLinks) {
    Folder f;
    // Keeps just the permission bits, so they can be compared as a whole and an extra bit fails
    // the test.
    const auto perms = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
    const std::string d = tv::PictureCache::Digest("<svg>felt</svg>");
    const auto px = Picture(16, 16, 5);
    std::vector<uint32_t> back(16 * 16);
    bool opaque = false;
    {
        // Made private, and an existing open folder made private too.
        tv::PictureCache cache((f.dir / "made").string());
        cache.Store(d, 16, 16, px.data(), 16, false);
        EXPECT_EQ(perms(f.dir / "made"), fs::perms::owner_all);
        for (const auto& e : fs::directory_iterator(f.dir / "made"))
            EXPECT_EQ(perms(e.path()), fs::perms::owner_read | fs::perms::owner_write) << e.path();
        fs::create_directories(f.dir / "open");
        // Starts with access for everyone, so the check below shows that the cache tightens a
        // folder it did not create.
        fs::permissions(f.dir / "open", fs::perms::all);
        tv::PictureCache open((f.dir / "open").string());
        open.Store(d, 16, 16, px.data(), 16, false);
        EXPECT_EQ(perms(f.dir / "open"), fs::perms::owner_all);
    }
    // An entry that is a link is not read, and the folder reached through a
    // link is not used at all.
    const fs::path entry = fs::directory_iterator(f.dir / "made")->path();
    // The file moves with its bytes intact and is reached again through a link. Its content is
    // still good, so the miss below comes from the link and not from damage.
    fs::rename(entry, f.dir / "elsewhere");
    fs::create_symlink(f.dir / "elsewhere", entry);
    tv::PictureCache linked((f.dir / "made").string());
    EXPECT_FALSE(linked.Load(d, 16, 16, back.data(), 16, opaque));
    EXPECT_TRUE(fs::exists(f.dir / "elsewhere")) << "what the link points at is left alone";
    fs::create_directory_symlink(f.dir / "made", f.dir / "via");
    tv::PictureCache via((f.dir / "via").string());
    EXPECT_FALSE(via.Load(d, 16, 16, back.data(), 16, opaque));
    // The earlier miss could be due to the missing entry alone. Storing a good picture first and
    // missing again shows that the linked folder is refused for writing too.
    via.Store(d, 16, 16, px.data(), 16, false);
    EXPECT_FALSE(via.Load(d, 16, 16, back.data(), 16, opaque));
}

}  // namespace
