// The SDL backend headless: pictures, shaped text in every label language,
// screenshots, input mapping and the mixer on the dummy audio device.
#include "platform/render/sdl_platform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "platform/log.h"

namespace fs = std::filesystem;

namespace {

// A throw-away asset folder: a PNG, an SVG and a short WAV made here, and the
// fonts of the build (or the system's Noto fonts when the build has none yet).
struct Assets {
    // Root of the asset folder, removed with everything in it by the destructor.
    fs::path dir;
    Assets() {
        // The process id keeps test runs at the same time apart. A folder left by an earlier
        // process with the same id is removed first.
        dir = fs::temp_directory_path() / ("tavorin_sdl_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "images" / "ui");
        fs::create_directories(dir / "sounds");
        fs::path fonts = fs::path(TAVORIN_BINARY_DIR) / "assets" / "fonts";
        if (!fs::exists(fonts / "NotoSans-Regular.ttf")) fonts = "/usr/share/fonts/truetype/noto";
        // Linked, not copied. The clean-up removes the link and leaves the fonts it points to
        // alone.
        fs::create_directory_symlink(fonts, dir / "fonts");

        // 64x32: left half red, right half blue.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect left{0, 0, 32, 32}, right{32, 0, 32, 32};
        // 220, 30, 30 is 0xdc1e1e, and the right half's 30, 60, 220 is 0x1e3cdc: the values the
        // screenshot test looks for.
        SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 220, 30, 30, 255));
        SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 30, 60, 220, 255));
        IMG_SavePNG(s, (dir / "images" / "ui" / "flag.png").c_str());
        SDL_FreeSurface(s);

        // Twice as wide as high, with a gold circle in the middle on green, so a test can tell
        // from the centre pixel that the picture was rasterised.
        std::ofstream(dir / "images" / "ui" / "chip.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">)"
               R"(<rect width="100" height="50" rx="12" fill="#1a7f37"/>)"
               R"(<circle cx="50" cy="25" r="20" fill="#f5c542" stroke="#7a5200" stroke-width="3"/></svg>)";
        std::ofstream(dir / "images" / "ui" / "broken.png") << "this is not a picture";
        // Short enough to end by itself while a test waits.
        WriteWav(dir / "sounds" / "click.wav", 0.08);
        WriteWav(dir / "sounds" / "music.wav", 0.5);
        // Files large enough to be played as they are decoded.
        WriteWav(dir / "sounds" / "lobby_theme.wav", 2.0);
        WriteWav(dir / "sounds" / "table_theme.wav", 2.0);
    }
    ~Assets() {
        std::error_code ec;
        // The form with an error code does not throw on a failed removal, which matters in a
        // destructor.
        fs::remove_all(dir, ec);
    }
    static void WriteWav(const fs::path& p, double seconds) {
        // One channel of 16-bit samples. For 0.08 s n is 22050 * 0.08 = 1764, so the data takes
        // 3,528 bytes and the RIFF size written below is 36 + 3528 = 3564.
        const uint32_t rate = 22050, n = static_cast<uint32_t>(rate * seconds);
        std::ofstream f(p, std::ios::binary);
        // Writes the number as it lies in memory, which matches WAV's byte order on a
        // little-endian machine.
        auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
        f << "RIFF";
        u32(36 + n * 2);
        f << "WAVEfmt ";
        // The format block in order: its size of 16, PCM, one channel, the sample rate, bytes per
        // second, bytes per sample and bits per sample. The sizes must agree with the samples
        // written below.
        u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
        f << "data";
        u32(n * 2);
        // A sine tone of about 210 Hz (22050 * 0.06 / 2π) at a quarter of full volume. Going
        // through int16_t first keeps the sign of the negative half.
        for (uint32_t i = 0; i < n; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.06))));
    }
};

// A platform without a window, ready to use once constructed. The log is silenced for as long as
// it lives. `a` must outlive it, since pictures, sounds and fonts are read from that folder on
// demand.
struct Headless {
    tv::SdlPlatform platform;
    explicit Headless(const Assets& a, int w = 1280, int h = 720, const std::string& pictureCache = {}) {
        tv::log::SetQuiet(true);
        // Must be set before Init, because SDL picks its video driver when it starts up.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        tv::SdlPlatform::Options o;
        o.headless = true;
        o.width = w;
        o.height = h;
        o.assetDir = a.dir.string();
        // Empty unless a test passes a folder, so the other tests do not share pictures through
        // the disk.
        o.pictureCache = pictureCache;
        EXPECT_TRUE(platform.Init(o));
    }
    ~Headless() { tv::log::SetQuiet(false); }
    tv::Renderer& r() { return platform.renderer(); }
};

// Corners run clockwise from the top left, and the two triangles share the edge from corner 0 to
// corner 2. The texture coordinates span the whole picture; `top` and `bottom` tint it or, with
// texture 0, paint a plain gradient.
void Quad(tv::Renderer& r, tv::TextureId tex, float x, float y, float w, float h, tv::Color top, tv::Color bottom) {
    tv::Vertex v[4] = {{{x, y}, top, {0, 0}},
                       {{x + w, y}, top, {1, 0}},
                       {{x + w, y + h}, bottom, {1, 1}},
                       {{x, y + h}, bottom, {0, 1}}};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    r.Draw(tex, v, 4, idx, 6);
}

void Quad(tv::Renderer& r, tv::TextureId tex, float x, float y, float w, float h, tv::Color c = tv::kWhite) {
    Quad(r, tex, x, y, w, h, c, c);
}

// Draws a label at its own size; returns its width.
float Label(tv::Renderer& r, const std::string& text, float x, float y, tv::TextStyle st, tv::Color c) {
    tv::TextTexture t = r.Text(text, st);
    EXPECT_NE(t.id, 0u) << text;
    EXPECT_GT(t.size.x, 0) << text;
    // The texture is higher than the font size, since a line also has room above and below its
    // letters.
    EXPECT_GT(t.size.y, st.size) << text;
    // Drawn at exactly the texture's size, so the text is not scaled.
    Quad(r, t.id, x, y, t.size.x, t.size.y, c);
    return t.size.x;
}

// Expects a surface with 32-bit pixels, such as ARGB8888. The pitch is in bytes, hence the
// division by 4: with 1280 pixels in a row, (1060, 140) is element 140 * 1280 + 1060 = 180260. The
// alpha byte is masked off so colours can be compared as 0xRRGGBB.
uint32_t PixelAt(SDL_Surface* s, int x, int y) {
    return static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x] & 0x00ffffffu;
}

TEST(SdlPlatform, ScreenshotShowsPicturesAndTextInEveryScript) {
    Assets assets;
    Headless h(assets);
    tv::Renderer& r = h.r();

    tv::TextureId flag = r.LoadTexture("ui/flag.png");
    // The size asked for is twice the SVG's own 100x50; a vector picture is rasterised at the
    // requested size.
    tv::TextureId chip = r.LoadTexture("ui/chip.svg", {200, 100});
    ASSERT_NE(flag, 0u);
    ASSERT_NE(chip, 0u);
    EXPECT_EQ(r.TextureSize(flag), tv::Vec2(64, 32));
    EXPECT_NEAR(r.TextureSize(chip).x, 200, 1);
    EXPECT_NEAR(r.TextureSize(chip).y, 100, 1);

    const std::string path = std::string(TAVORIN_BINARY_DIR) + "/screenshots/render_scripts.png";
    // Removes the picture of an earlier run, so the load further down cannot succeed with an old
    // file.
    fs::remove(path);
    for (int frame = 0; frame < 2; ++frame) {  // the second frame is served from the caches
        r.Begin(tv::Color::Rgb(0x0b3d2e));
        Quad(r, 0, 0, 0, 1280, 60, tv::Color::Rgb(0x145a32), tv::Color::Rgb(0x0b3d2e));
        Quad(r, flag, 1000, 80, 256, 128);
        Quad(r, chip, 1000, 240, 200, 100);
        Quad(r, chip, 1000, 360, 100, 50, tv::Color{1, 1, 1, 0.5f});
        // Position and size: x from 1000 to 1120, y from 440 to 500. The flag drawn there turns
        // blue at x = 1128, past the clip's right edge.
        float clip[4] = {1000, 440, 120, 60};
        r.Clip(clip);
        Quad(r, flag, 1000, 440, 256, 128);  // only its red corner shows
        // Lifts the clip; otherwise the labels that follow would be cut to that small box.
        r.Clip(nullptr);

        tv::TextStyle st{30, false, 0};
        tv::TextStyle bold{30, true, 0};
        tv::Color gold = tv::Color::Rgb(0xf5c542);
        float y = 10;
        Label(r, "Tavorin: every label language", 20, y, {34, true, 0}, tv::kWhite);
        y += 60;
        Label(r, "English: Place your bet", 20, y, st, tv::kWhite);
        y += 52;
        Label(r, "हिन्दी: दांव लगाएं, क्षत्रिय श्रृंखला", 20, y, st, gold);
        y += 58;
        Label(r, "नेपाली: बाजी राख्नुहोस्", 20, y, bold, tv::kWhite);
        y += 58;
        Label(r, "मराठी: पैज लावा", 20, y, st, gold);
        y += 58;
        Label(r, "বাংলা: বাজি ধরুন", 20, y, st, tv::kWhite);
        y += 58;
        Label(r, "తెలుగు: పందెం వేయండి", 20, y, bold, gold);
        y += 64;
        // Measured first to align the label to the right: its left edge is put at 960 minus its
        // width.
        float urdu = r.Text("اردو: شرط لگائیں", st).size.x;
        Label(r, "اردو: شرط لگائیں", 960 - urdu, y, st, tv::kWhite);
        y += 64;
        Label(r, "Bet करें ₹1,250 | कुल $500", 20, y, st, gold);
        y += 58;
        float amount = r.Text("کل رقم: ₹500", bold).size.x;
        Label(r, "کل رقم: ₹500", 960 - amount, y, bold, gold);
        Label(r, "Language: اردو", 20, y, st, tv::kWhite);
        y += 64;
        tv::TextStyle wrap{22, false, 420};
        tv::TextTexture para =
            r.Text("A long notice wraps at the width it is given, word by word, into left-aligned lines.", wrap);
        // One pixel over the wrap width is allowed for rounding. A height above 44, twice the font
        // size, shows that the text did break into lines.
        EXPECT_LE(para.size.x, 421);
        EXPECT_GT(para.size.y, 2 * 22);
        Quad(r, para.id, 20, y, para.size.x, para.size.y, tv::kWhite);
        Quad(r, 0, 20, y + para.size.y + 4, 420, 2, tv::Color{1, 1, 1, 0.4f});
        tv::TextStyle urduWrap{20, false, 330};
        tv::TextTexture notice =
            r.Text("یہ ایک لمبا پیغام ہے جو کئی سطروں میں تقسیم ہوتا ہے، دائیں سے بائیں۔", urduWrap);
        EXPECT_LE(notice.size.x, 331);
        EXPECT_GT(notice.size.y, 2 * 20);
        Quad(r, notice.id, 960 - notice.size.x, 610, notice.size.x, notice.size.y, gold);
        // Taken in the second frame, before End, so what is checked below was drawn from cached
        // textures.
        if (frame == 1) {
            ASSERT_TRUE(r.Screenshot(path));
        }
        r.End();
    }

    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr) << path;
    // PixelAt needs this pixel layout, and a loaded PNG may have another one.
    SDL_Surface* px = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(shot);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px->w, 1280);
    EXPECT_EQ(px->h, 720);
    // Looks at every third pixel both ways, 427 * 240 = 102,480 of them. Gradients, pictures and
    // text edges give many colours, a blank frame just one.
    std::set<uint32_t> colours;
    for (int y = 0; y < px->h; y += 3)
        for (int x = 0; x < px->w; x += 3) colours.insert(PixelAt(px, x, y));
    EXPECT_GT(colours.size(), 50u) << "screenshot looks blank";
    // The flag is drawn at four times its size from x = 1000, so red reaches to 1128 and blue from
    // there to 1256.
    EXPECT_EQ(PixelAt(px, 1060, 140), 0xdc1e1eu);  // flag, red half
    EXPECT_EQ(PixelAt(px, 1200, 140), 0x1e3cdcu);  // flag, blue half
    EXPECT_EQ(PixelAt(px, 1100, 460), 0xdc1e1eu);  // clipped flag keeps its red corner...
    // x = 1140 lies inside the flag's rectangle but right of the clip's edge at 1120, so the
    // background colour must still be there.
    EXPECT_EQ(PixelAt(px, 1140, 460), 0x0b3d2eu);  // ...and nothing outside the clip
    // The first chip covers 1000 to 1200 by 240 to 340, which puts its centre here. The circle's
    // red is 0xf5 and that of the green body 0x1a, so the limit of 0xd0 tells them apart.
    uint32_t chipCentre = PixelAt(px, 1100, 290);
    EXPECT_GT((chipCentre >> 16) & 0xff, 0xd0u);  // the SVG's gold circle
    SDL_FreeSurface(px);
}

TEST(SdlPlatform, PicturesThatCannotLoadGiveNoTexture) {
    Assets assets;
    Headless h(assets);
    tv::Renderer& r = h.r();
    // Texture 0 stands for "no picture", and the same value comes back for a missing file, a
    // broken one, a path leading out of the folder and an empty name.
    EXPECT_EQ(r.LoadTexture("ui/none.png"), 0u);
    EXPECT_EQ(r.LoadTexture("ui/none.png"), 0u);  // remembered, not retried
    EXPECT_EQ(r.LoadTexture("ui/broken.png"), 0u);
    EXPECT_EQ(r.LoadTexture("../../etc/passwd"), 0u);
    EXPECT_EQ(r.LoadTexture(""), 0u);

    // A vector picture is rasterised at the size it is drawn: one texture
    // per size, its size read from the file without rasterising it.
    EXPECT_EQ(r.LoadTexture("ui/chip.svg", {100, 50}), r.LoadTexture("ui/chip.svg", {100, 50}));
    // One pixel of difference in width is enough for a separate texture, so sizes are not rounded
    // to a shared one.
    EXPECT_NE(r.LoadTexture("ui/chip.svg", {100, 50}), r.LoadTexture("ui/chip.svg", {101, 50}));
    EXPECT_EQ(r.TextureSize(r.LoadTexture("ui/chip.svg", {101, 50})), tv::Vec2(101, 50));
    EXPECT_EQ(r.PictureSize("ui/chip.svg"), tv::Vec2(100, 50));
    EXPECT_EQ(r.PictureSize("ui/flag.png"), tv::Vec2(64, 32));
    EXPECT_EQ(r.PictureSize("ui/none.png"), tv::Vec2());

    std::ifstream f(assets.dir / "images" / "ui" / "flag.png", std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(f)), {});
    tv::TextureId t = r.TextureFromBytes(png);
    ASSERT_NE(t, 0u);
    EXPECT_EQ(r.TextureSize(t), tv::Vec2(64, 32));
    // After the release the id is unknown, and an unknown id has size zero. The tests below use
    // that to see whether a texture still exists.
    r.ReleaseTexture(t);
    EXPECT_EQ(r.TextureSize(t), tv::Vec2());

    std::vector<uint8_t> garbage(4096);
    uint32_t seed = 7;
    // Noise from a fixed seed, so a failure can be repeated. The unsigned arithmetic wraps by
    // definition, and the upper bits are taken because the low ones of such a generator repeat
    // quickly.
    for (auto& b : garbage) b = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        garbage,
        std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2),  // cut short
        std::vector<uint8_t>(png.begin(), png.begin() + 8),               // signature only
        {0xff, 0xd8, 0xff, 0xe0, 0, 0x10, 'J', 'F', 'I', 'F'},            // a JPEG that stops
        std::vector<uint8_t>{'<', 's', 'v', 'g', '>'},
    };
    // The byte count in the message tells which of the inputs was accepted.
    for (const auto& b : bad) EXPECT_EQ(r.TextureFromBytes(b), 0u) << b.size() << " bytes";

    // Drawing with a texture that is gone draws nothing and does not fail.
    r.Begin(tv::kClear);
    // `t` was released above, and the next call uses a number that was not handed out here.
    Quad(r, t, 0, 0, 10, 10);
    Quad(r, 987654, 0, 0, 10, 10);
    r.End();
}

TEST(SdlPlatform, TextIsCachedAndTheCacheStaysBounded) {
    Assets assets;
    Headless h(assets);
    tv::Renderer& r = h.r();
    r.Begin(tv::kClear);
    tv::TextTexture a = r.Text("Dragon Tiger", {24, false, 0});
    // The text together with its style identifies a cached label: the same pair gives the same id,
    // another weight or size a new one.
    EXPECT_EQ(r.Text("Dragon Tiger", {24, false, 0}).id, a.id);
    EXPECT_NE(r.Text("Dragon Tiger", {24, true, 0}).id, a.id);
    EXPECT_NE(r.Text("Dragon Tiger", {30, false, 0}).id, a.id);
    EXPECT_GT(r.Text("Dragon Tiger", {30, false, 0}).size.x, a.size.x);
    EXPECT_EQ(r.Text("", {24, false, 0}).id, 0u);
    EXPECT_EQ(r.Text("x", {0, false, 0}).id, 0u);
    // Invalid UTF-8 and control characters still give a label. The space after each escape ends
    // it: in "\xfe bytes" a directly following "b" would be read as another hex digit.
    EXPECT_NE(r.Text("bad \xff\xfe bytes\tand\x01 controls", {24, false, 0}).id, 0u);
    r.End();
    // A stream of new texts (a ticking timer) must not grow without end:
    // the oldest shaped texts are let go.
    for (int frame = 0; frame < 1500; ++frame) {
        r.Begin(tv::kClear);
        r.Text("00:" + std::to_string(frame), {24, false, 0});
        r.End();
    }
    // After 1,500 other labels the first one has been dropped, so its old id has no size. Asking
    // for the text again, as below, has to shape it anew, which is why ids of labels should not be
    // held across frames.
    EXPECT_EQ(r.TextureSize(a.id), tv::Vec2());
    EXPECT_NE(r.Text("Dragon Tiger", {24, false, 0}).id, 0u);
}

// Saves the last frame and reads it back in the layout PixelAt needs. The caller frees the
// surface. It is null when the file could not be read, so callers check it before comparing.
SDL_Surface* Shot(tv::Renderer& r, const std::string& name) {
    const std::string path = std::string(TAVORIN_BINARY_DIR) + "/screenshots/" + name + ".png";
    EXPECT_TRUE(r.Screenshot(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    SDL_Surface* px = shot ? SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (shot) SDL_FreeSurface(shot);
    return px;
}

// The largest difference in a single colour channel; 0 means the same picture, alpha left aside.
// For 0x0b3d2e and 0x0b3f2e it is 2. The loops run over the size of `a`, so `b` must be at least
// as large.
int MaxDifference(SDL_Surface* a, SDL_Surface* b) {
    int most = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            uint32_t p = PixelAt(a, x, y), q = PixelAt(b, x, y);
            for (int s = 0; s < 24; s += 8) most = std::max(most, std::abs(int((p >> s) & 255) - int((q >> s) & 255)));
        }
    return most;
}

// A rounded panel with a see-through outline, as the scene drawer makes it:
// a fan and a band.
void Panel(std::vector<tv::Vertex>& v, std::vector<int>& idx, float cx, float cy, float w, float h) {
    // The vectors are reused between calls, so the old shape has to go first.
    v.clear(), idx.clear();
    const tv::Color fill = tv::Color::Rgb(0x2a1a4a, 0.82f), edge = tv::Color::Rgb(0xf5c542, 0.75f);
    const int n = 24;
    // Vertex 0 is the centre of the fan; the rim follows as vertices 1 to 24, three units inside
    // the outline's outer edge.
    v.push_back({{cx, cy}, fill, {}});
    for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * i / n;
        v.push_back({{cx + (w * 0.5f - 3) * std::cos(a), cy + (h * 0.5f - 3) * std::sin(a)}, fill, {}});
    }
    // The modulo closes the ring: the last triangle, with i = 23, is 0, 24, 1.
    for (int i = 0; i < n; ++i) idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % n});
    // The band gets its own vertices from 25 on, even where it meets the fan, because a vertex has
    // one colour and the two parts differ.
    const int band = static_cast<int>(v.size());
    for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * i / n;
        // Outer and inner points alternate, so the outer point i is at band + 2 * i and its inner
        // partner right after it.
        v.push_back({{cx + w * 0.5f * std::cos(a), cy + h * 0.5f * std::sin(a)}, edge, {}});
        v.push_back({{cx + (w * 0.5f - 3) * std::cos(a), cy + (h * 0.5f - 3) * std::sin(a)}, edge, {}});
    }
    for (int i = 0; i < n; ++i) {
        // Two triangles for each piece of the band. The last piece wraps round: for i = 23, a0 is
        // 25 + 46 = 71 and a1 is 25 again.
        int a0 = band + 2 * i, a1 = band + 2 * ((i + 1) % n);
        idx.insert(idx.end(), {a0, a1, a0 + 1, a0 + 1, a1, a1 + 1});
    }
}

TEST(SdlPlatform, FramesRedrawOnlyWhatChangedAndLookTheSame) {
    Assets assets;
    Headless h(assets);
    tv::Renderer& r = h.r();
    tv::TextureId flag = r.LoadTexture("ui/flag.png");
    tv::TextureId chip = r.LoadTexture("ui/chip.svg", {100, 50});
    std::vector<tv::Vertex> pv;
    std::vector<int> pi;
    // Draws the same scene each time but for the chip's position and the label, so the redrawn
    // share reported after it depends on those two.
    auto frame = [&](float chipX, const std::string& label) {
        r.Begin(tv::Color::Rgb(0x0b3d2e));
        Quad(r, 0, 0, 0, 1280, 720, tv::Color::Rgb(0x145a32), tv::Color::Rgb(0x0b3d2e));
        Quad(r, flag, 300, 200, 256, 128, tv::Color{1, 1, 1, 0.8f});
        Panel(pv, pi, 640, 360, 300, 160);
        // Turns the triangles into one texture and returns its bounds, which the quad below must
        // use unchanged for the shape to land where its vertices were.
        tv::BakedShape baked = r.Bake(pv.data(), static_cast<int>(pv.size()), pi.data(), static_cast<int>(pi.size()));
        EXPECT_NE(baked.id, 0u);
        Quad(r, baked.id, baked.x0, baked.y0, baked.x1 - baked.x0, baked.y1 - baked.y0);
        Quad(r, chip, chipX, 330, 100, 50, tv::Color{1, 0.9f, 0.8f, 0.9f});
        Label(r, label, 40, 40, {28, true, 0}, tv::kWhite);
        r.End();
    };
    frame(500, "Bets 100");
    // There is no earlier frame to build on, so the whole area is drawn.
    EXPECT_EQ(r.LastFrame().redrawn, 1.f);
    frame(500, "Bets 100");
    EXPECT_EQ(r.LastFrame().redrawn, 0.f) << "an unchanged frame is not drawn";
    frame(540, "Bets 100");
    EXPECT_GT(r.LastFrame().redrawn, 0.f);
    // The chip's old and new places together span 500 to 640 by 330 to 380, that is 7,000 of
    // 921,600 pixels or under 1 percent. The limit of a tenth leaves room for coarser areas.
    EXPECT_LT(r.LastFrame().redrawn, 0.1f) << "only around the chip that moved";
    frame(580, "Bets 150");
    EXPECT_LT(r.LastFrame().redrawn, 0.1f);
    SDL_Surface* partial = Shot(r, "render_partial");
    // Drops what is known about the last frame. Without it the same frame would count as unchanged
    // and the second shot would just repeat the first.
    r.Invalidate();
    frame(580, "Bets 150");
    EXPECT_EQ(r.LastFrame().redrawn, 1.f);
    SDL_Surface* whole = Shot(r, "render_whole");
    ASSERT_TRUE(partial && whole);
    EXPECT_EQ(MaxDifference(partial, whole), 0) << "drawing only the changes gives the same picture";
    SDL_FreeSurface(partial);
    SDL_FreeSurface(whole);

    // The baked panel looks like its triangles blended in place.
    r.Begin(tv::Color::Rgb(0x0b3d2e));
    Panel(pv, pi, 640, 360, 300, 160);
    r.Draw(0, pv.data(), static_cast<int>(pv.size()), pi.data(), static_cast<int>(pi.size()));
    r.End();
    SDL_Surface* inPlace = Shot(r, "render_panel_triangles");
    r.Begin(tv::Color::Rgb(0x0b3d2e));
    tv::BakedShape baked = r.Bake(pv.data(), static_cast<int>(pv.size()), pi.data(), static_cast<int>(pi.size()));
    Quad(r, baked.id, baked.x0, baked.y0, baked.x1 - baked.x0, baked.y1 - baked.y0);
    r.End();
    SDL_Surface* fromBake = Shot(r, "render_panel_baked");
    ASSERT_TRUE(inPlace && fromBake);
    // Not exactly 0: baking blends the overlapping parts into a texture first and onto the
    // background afterwards, so values are rounded at other points than when the triangles are
    // blended in place.
    EXPECT_LE(MaxDifference(inPlace, fromBake), 3);
    SDL_FreeSurface(inPlace);
    SDL_FreeSurface(fromBake);
}

TEST(SdlPlatform, PicturesAndShapesReadBackFromDiskLookTheSame) {
    Assets assets;
    const fs::path cache = assets.dir / "cache";
    std::vector<tv::Vertex> pv;
    std::vector<int> pi;
    // The frame a run draws first: see-through vector pictures at two sizes
    // over a gradient, and a baked panel.
    auto frame = [&](tv::Renderer& r) {
        r.Begin(tv::Color::Rgb(0x0b3d2e));
        Quad(r, 0, 0, 0, 1280, 720, tv::Color::Rgb(0x145a32), tv::Color::Rgb(0x0b3d2e));
        Panel(pv, pi, 640, 360, 420, 220);
        tv::BakedShape baked = r.Bake(pv.data(), static_cast<int>(pv.size()), pi.data(), static_cast<int>(pi.size()));
        EXPECT_NE(baked.id, 0u);
        Quad(r, baked.id, baked.x0, baked.y0, baked.x1 - baked.x0, baked.y1 - baked.y0);
        // Loaded inside the frame, as each run below has a new renderer and ids of an earlier one
        // mean nothing to it.
        Quad(r, r.LoadTexture("ui/chip.svg", {100, 50}), 200, 300, 100, 50, tv::Color{1, 0.9f, 0.8f, 0.9f});
        Quad(r, r.LoadTexture("ui/chip.svg", {230, 115}), 700, 420, 230, 115);
        r.End();
    };
    auto entries = [&] {
        std::vector<fs::path> out;
        std::error_code ec;
        // With the error code a folder that does not exist gives an empty list, not an exception.
        for (const auto& e : fs::directory_iterator(cache, ec)) out.push_back(e.path());
        return out;
    };
    SDL_Surface* fresh = nullptr;
    {
        // The reference, drawn without a disk cache. Each run has its own block, so its renderer
        // is gone before the next one starts and only the files can carry pictures over.
        Headless h(assets);
        frame(h.r());
        fresh = Shot(h.r(), "render_cache_none");
    }
    {
        Headless h(assets, 1280, 720, cache.string());
        frame(h.r());
        frame(h.r());  // a shape is kept once a second frame draws it too
        SDL_Surface* first = Shot(h.r(), "render_cache_cold");
        ASSERT_TRUE(fresh && first);
        EXPECT_EQ(MaxDifference(fresh, first), 0);
        SDL_FreeSurface(first);
    }
    ASSERT_EQ(entries().size(), 3u) << "two sizes of the picture and the panel";
    // Long unused, so a read shows in the file times.
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(240);
    // Set ten days back. Reading an entry renews its time, so the check after the warm run can
    // tell a file that was used from one that was quietly made again in memory.
    for (const auto& e : entries()) fs::last_write_time(e, longAgo);
    {
        Headless h(assets, 1280, 720, cache.string());
        frame(h.r());
        SDL_Surface* warm = Shot(h.r(), "render_cache_warm");
        ASSERT_TRUE(warm);
        EXPECT_EQ(MaxDifference(fresh, warm), 0) << "read back from disk, drawn alike";
        SDL_FreeSurface(warm);
    }
    for (const auto& e : entries()) EXPECT_GT(fs::last_write_time(e), longAgo) << e << " was not read back";
    // Damaged entries are rasterised and baked again, and written anew.
    for (const auto& e : entries()) std::ofstream(e, std::ios::binary) << "TVPX damaged";
    {
        Headless h(assets, 1280, 720, cache.string());
        frame(h.r());
        // The second frame is needed for the panel, which is written to disk only when it is drawn
        // again.
        frame(h.r());
        SDL_Surface* again = Shot(h.r(), "render_cache_damaged");
        ASSERT_TRUE(again);
        EXPECT_EQ(MaxDifference(fresh, again), 0);
        SDL_FreeSurface(again);
    }
    ASSERT_EQ(entries().size(), 3u);
    // The damaged text is 12 bytes long, so a larger size shows that the entry was replaced, not
    // just ignored.
    for (const auto& e : entries()) EXPECT_GT(fs::file_size(e), 20u);
    SDL_FreeSurface(fresh);
}

TEST(SdlPlatform, LeavingASceneLetsItsPicturesGoAndTheyComeBack) {
    Assets assets;
    Headless h(assets);
    tv::Renderer& r = h.r();
    tv::TextureId kept = r.LoadTexture("ui/chip.svg", {100, 50});
    tv::TextureId left = r.LoadTexture("ui/chip.svg", {200, 100});
    tv::TextureId flag = r.LoadTexture("ui/flag.png");
    tv::TextTexture label = r.Text("Round DT1", {24, false, 0});
    r.Begin(tv::kClear);
    // The one picture drawn in this frame. The other textures were loaded but not drawn, which is
    // what Trim goes by.
    Quad(r, kept, 0, 0, 100, 50);
    r.End();
    r.Trim();
    EXPECT_EQ(r.TextureSize(kept), tv::Vec2(100, 50)) << "drawn by the new scene: kept";
    EXPECT_EQ(r.TextureSize(left), tv::Vec2()) << "only the old scene drew it";
    EXPECT_EQ(r.TextureSize(flag), tv::Vec2());
    EXPECT_EQ(r.TextureSize(label.id), tv::Vec2());
    // Asked for again, each comes back as it was.
    tv::TextureId again = r.LoadTexture("ui/chip.svg", {200, 100});
    EXPECT_NE(again, 0u);
    EXPECT_EQ(r.TextureSize(again), tv::Vec2(200, 100));
    EXPECT_EQ(r.TextureSize(r.LoadTexture("ui/flag.png")), tv::Vec2(64, 32));
    // The same id as before Trim, so the kept texture was neither dropped nor loaded a second
    // time.
    EXPECT_EQ(r.LoadTexture("ui/chip.svg", {100, 50}), kept);
    EXPECT_EQ(r.Text("Round DT1", {24, false, 0}).size, label.size);
}

TEST(SdlPlatform, AtASceneChangeEverythingGoesButWhatCannotBeMadeAgain) {
    Assets assets;
    Headless h(assets);
    tv::Renderer& r = h.r();
    std::ifstream f(assets.dir / "images" / "ui" / "flag.png", std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(f)), {});
    tv::TextureId chip = r.LoadTexture("ui/chip.svg", {100, 50});
    tv::TextureId avatar = r.TextureFromBytes(png);  // downloaded: its bytes are kept
    ASSERT_NE(avatar, 0u);
    // Captures `chip` by reference, so it uses the new id after the picture is loaded again
    // further down.
    auto frame = [&] {
        r.Begin(tv::kClear);
        Quad(r, chip, 0, 0, 100, 50);
        Quad(r, avatar, 200, 0, 64, 32);
        r.End();
    };
    frame();
    SDL_Surface* before = Shot(r, "render_letgo_before");
    // Goes further than Trim: even the chip, drawn in the last frame, is dropped. The avatar has
    // no file to be loaded from, so its bytes and its id stay.
    r.LetGo();
    EXPECT_EQ(r.TextureSize(chip), tv::Vec2()) << "made again when asked for";
    EXPECT_EQ(r.TextureSize(avatar), tv::Vec2(64, 32)) << "its id stays good";
    // Has to come before the next frame, as the old id no longer draws anything.
    chip = r.LoadTexture("ui/chip.svg", {100, 50});
    frame();  // the avatar decoded again from its bytes
    SDL_Surface* after = Shot(r, "render_letgo_after");
    ASSERT_TRUE(before && after);
    EXPECT_EQ(MaxDifference(before, after), 0);
    SDL_FreeSurface(before);
    SDL_FreeSurface(after);
    // Releasing also ends the special treatment: the id is unknown afterwards, like that of any
    // other released texture.
    r.ReleaseTexture(avatar);
    EXPECT_EQ(r.TextureSize(avatar), tv::Vec2());
}

TEST(SdlPlatform, LabelsOnlyMeasuredAreNotKept) {
    Assets assets;
    Headless h(assets);
    tv::Renderer& r = h.r();
    // Both wrap at 300 and are bold, so only the font size differs, as when a label is shrunk to
    // fit its box.
    const tv::TextStyle big{40, true, 300}, fits{24, true, 300};
    r.Begin(tv::kClear);
    // A label tried at two sizes and drawn at the second.
    const tv::Vec2 tried = r.MeasureText("Dragon wins", big);
    const tv::Vec2 measured = r.MeasureText("Dragon wins", fits);
    const tv::TextTexture drawn = r.Text("Dragon wins", fits);
    EXPECT_EQ(measured, drawn.size) << "measuring gives the size drawing does";
    EXPECT_GT(tried.x, measured.x);
    EXPECT_EQ(r.MeasureText("Dragon wins", fits), drawn.size) << "a drawn label is measured from the cache";
    r.End();
    // The frame change matters: what was merely measured is let go when the first frame ends, and
    // only then can the two labels be told apart.
    r.Begin(tv::kClear);
    EXPECT_EQ(r.Text("Dragon wins", fits).id, drawn.id) << "drawn: kept";
    const tv::TextTexture remade = r.Text("Dragon wins", big);
    EXPECT_EQ(remade.size, tried);
    r.End();
    // Ids only grow: one made before the drawn label's would have been kept.
    EXPECT_GT(remade.id, drawn.id) << "only measured: let go at the end of its frame";
}

TEST(SdlPlatform, EventsArriveInLogicalCoordinates) {
    Assets assets;
    Headless h(assets, 1000, 1000);  // letter-boxed: 1000x562 view, bars above and below
    // The view is 1280x720 scaled to fit the width: 1000 / 1280 = 0.78125, which makes it 562.5
    // high with bars of 218.75 above and below.
    EXPECT_NEAR(h.platform.DisplayScale(), 1000.0 / 1280.0, 1e-6);
    std::vector<tv::InputEvent> ev;
    // Takes out events caused by the start-up, so the list checked below holds the pushed ones.
    h.platform.PumpEvents(ev);
    ev.clear();

    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // The middle of the window maps to the middle of the view: 500 / 0.78125 = 640 across and (500
    // - 218.75) / 0.78125 = 360 down.
    e.button.x = 500;
    e.button.y = 500;
    push(e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.x = 0;
    // Just below the upper bar, (219 - 218.75) / 0.78125 is about 0.3, so the point counts as the
    // view's top left corner.
    e.button.y = 219;
    push(e);
    // SDL_Event is a union, so the mouse fields would otherwise remain as stray values in the key
    // event.
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    push(e);
    e.key.keysym.sym = SDLK_BACKSPACE;
    push(e);
    // Filled before the key is pushed, because the Paste event carries the clipboard's text.
    h.platform.SetClipboard("9876543210");
    e.key.keysym.sym = SDLK_v;
    e.key.keysym.mod = KMOD_LCTRL;
    push(e);
    e = {};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "क", sizeof e.text.text);
    push(e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    push(e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;  // already paused: no second event
    push(e);
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    push(e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(e);
    e = {};
    e.type = SDL_QUIT;
    push(e);

    h.platform.PumpEvents(ev);
    using K = tv::InputEvent::Kind;
    std::vector<K> kinds;
    for (auto& x : ev)
        if (x.kind != K::PointerMove) kinds.push_back(x.kind);
    // Eleven events go in and nine kinds come out: losing the focus while minimised and gaining it
    // after the restore add nothing, as the state has already changed.
    EXPECT_EQ(kinds, (std::vector<K>{K::PointerDown, K::PointerUp, K::Back, K::Backspace, K::Paste, K::TextInput,
                                     K::Paused, K::Resumed, K::Quit}));
    ASSERT_GE(ev.size(), 2u);
    // These indexes refer to the unfiltered list, so they count on the press and the release being
    // its first two entries.
    EXPECT_NEAR(ev[0].pos.x, 640, 1.5);
    EXPECT_NEAR(ev[0].pos.y, 360, 1.5);
    EXPECT_NEAR(ev[1].pos.x, 0, 1.5);
    EXPECT_NEAR(ev[1].pos.y, 0, 1.5);
    for (auto& x : ev) {
        if (x.kind == K::Paste) {
            EXPECT_EQ(x.text, "9876543210");
        }
        if (x.kind == K::TextInput) {
            EXPECT_EQ(x.text, "क");
        }
    }
    EXPECT_EQ(h.platform.Clipboard(), "9876543210");
}

TEST(SdlPlatform, OnlyWebAndMailLinksOpen) {
    Assets assets;
    Headless h(assets);
    // Web addresses and mail links pass. The refused ones below include an https address with a
    // space, so the rest of the text is checked as well as the scheme.
    for (const char* ok : {"https://example.com/Terms.php", "http://127.0.0.1:3000/about_us.php", "mailto:help@x.in"})
        EXPECT_TRUE(h.platform.OpenUrl(ok)) << ok;
    for (const char* bad :
         {"file:///etc/passwd", "javascript:alert(1)", "", "https://x.com/a b", "ftp://x", "intent://x#Intent;end"})
        EXPECT_FALSE(h.platform.OpenUrl(bad)) << bad;
}

TEST(SdlPlatform, MixerPlaysClipsOnTheDummyDevice) {
    Assets assets;
    Headless h(assets);
    ASSERT_TRUE(h.platform.hasMixer());
    tv::Audio& a = h.platform.audio();
    EXPECT_TRUE(a.HasClip("click"));
    EXPECT_FALSE(a.HasClip("no_such_clip"));
    // 0 means that no voice was started, so it can be told from a real one.
    EXPECT_EQ(a.Play("no_such_clip", false, 1), 0);

    int music = a.Play("music", true, 0.5f);
    int click = a.Play("click", false, 1);
    ASSERT_NE(music, 0);
    ASSERT_NE(click, 0);
    EXPECT_NE(music, click);
    EXPECT_TRUE(a.IsPlaying(music));
    a.SetVolume(music, 0.2f);
    // The short click ends by itself; the looping music does not.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The clip lasts 0.08 s; the limit of 5 s turns a voice that does not end into a failed test
    // in place of a hang.
    while (a.IsPlaying(click) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(a.IsPlaying(click));
    EXPECT_TRUE(a.IsPlaying(music));
    a.Stop(music);
    EXPECT_FALSE(a.IsPlaying(music));
    a.Stop(music);  // twice is harmless
    EXPECT_FALSE(a.IsPlaying(0));

    // More one-shots than channels: the extra ones are refused, never crash.
    int started = 0;
    // The comparison is made before the addition, so each started voice adds 1. A clip lasts 0.5
    // s, long enough that early ones do not free their channels during the loop: 32 start and 8
    // are refused.
    for (int i = 0; i < 40; ++i) started += a.Play("music", false, 1) != 0;
    EXPECT_EQ(started, 32);
}

TEST(SdlPlatform, LongLoopsPlayAsDecodedAndLeftSoundsGo) {
    Assets assets;
    Headless h(assets);
    ASSERT_TRUE(h.platform.hasMixer());
    tv::Audio& a = h.platform.audio();
    EXPECT_TRUE(a.HasClip("lobby_theme"));
    EXPECT_FALSE(a.HasClip("no_theme"));
    // The first long loop is decoded while it plays. The memory figures at the end depend on this
    // order.
    const int lobby = a.Play("lobby_theme", true, 0.6f);
    ASSERT_NE(lobby, 0);
    EXPECT_TRUE(a.IsPlaying(lobby));
    // A second long loop at once still plays, decoded whole.
    const int table = a.Play("table_theme", true, 0.6f);
    ASSERT_NE(table, 0);
    EXPECT_NE(table, lobby);
    EXPECT_TRUE(a.IsPlaying(table));
    a.SetVolume(lobby, 0.f);
    EXPECT_TRUE(a.IsPlaying(lobby)) << "muted, not stopped";
    a.Stop(lobby);
    EXPECT_FALSE(a.IsPlaying(lobby));
    EXPECT_TRUE(a.IsPlaying(table));
    // Playing the theme again gives a new voice. Stopping by the old number must not reach it,
    // even if it uses the same resources.
    const int again = a.Play("lobby_theme", true, 0.6f);
    EXPECT_TRUE(a.IsPlaying(again));
    a.Stop(lobby);  // the old voice stops nothing
    EXPECT_TRUE(a.IsPlaying(again));

    // Leaving a scene lets go of the sounds it decoded, never of one playing.
    const fs::path log = assets.dir / "audio.log";
    // The freed and kept amounts are visible only in the log, so it goes to a file for the length
    // of this step.
    tv::log::SetFile(log.string());
    const int click = a.Play("click", false, 1);
    ASSERT_NE(click, 0);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (a.IsPlaying(click) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Called once the click has ended; while it played, its sound would have been kept.
    a.Trim();
    // Writes out what is still buffered, so the line is in the file when it is read below.
    tv::log::Flush();
    tv::log::SetFile("");
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find("audio: scene left, ");
    ASSERT_NE(at, std::string::npos) << text;
    int freedKiB = -1, playingKiB = -1;
    // Two numbers must be read. They start at -1, so a value left unread cannot pass for a real
    // amount.
    ASSERT_EQ(std::sscanf(text.c_str() + at, "audio: scene left, %d KiB of sounds let go, %d KiB still playing",
                          &freedKiB, &playingKiB),
              2)
        << text;
    // The click's 3,528 bytes as 16-bit samples are about 3.4 KiB, the least it can take once
    // decoded.
    EXPECT_GE(freedKiB, 3) << "the click";
    // Likewise 88,200 bytes are about 86 KiB for a 2 s loop. Two loops decoded whole would come to
    // about 1,380 KiB and break the upper limit below.
    EXPECT_GE(playingKiB, 80) << "the loop decoded whole stays";
    // One 2 s loop decoded whole for the float mix takes about 690 KiB.
    EXPECT_LT(playingKiB, 1000) << "only that one: the streamed loop holds no decoded copy";
    EXPECT_TRUE(a.IsPlaying(table));
    EXPECT_TRUE(a.IsPlaying(again));
    EXPECT_NE(a.Play("click", false, 1), 0) << "decoded again when played again";
    a.Stop(table);
    a.Stop(again);
}

}  // namespace
