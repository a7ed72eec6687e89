#pragma once
// The SDL2 renderer behind SdlPlatform. Included only by *_sdl.cpp files.
//
// Every frame is drawn into an off-screen target the size of the letter-boxed
// view, then copied to the window. That keeps the finished frame readable for
// screenshots after it was presented, in a window and headless alike.
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <string_view>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/frame_damage.h"
#include "platform/render/picture_cache.h"
#include "platform/render/renderer.h"
#include "platform/render/text_runs.h"

namespace tv {

struct Letterbox {
    float scale = 1;                      // output pixels per logical pixel
    int x = 0, y = 0, w = 1280, h = 720;  // the view inside the output, pixels
};

class SdlRenderer final : public Renderer {
public:
    SdlRenderer(SDL_Window* window, SDL_Renderer* r, std::string assetDir, bool headless);
    ~SdlRenderer() override;

    TextureId LoadTexture(const std::string& asset, Vec2 sizeHint = {}) override;
    TextureId TextureFromBytes(const std::vector<uint8_t>& bytes) override;
    void ReleaseTexture(TextureId id) override;
    Vec2 TextureSize(TextureId id) override;
    TextTexture Text(const std::string& utf8, const TextStyle& style) override;
    Vec2 MeasureText(const std::string& utf8, const TextStyle& style) override;
    BakedShape Bake(const Vertex* v, int nv, const int* idx, int ni, uint64_t owner = 0) override;
    Vec2 PictureSize(const std::string& asset) override;
    void Begin(Color clear) override;
    void Draw(TextureId tex, const Vertex* v, int nv, const int* idx, int ni) override;
    void Clip(const float* xywh) override;
    void End() override;
    bool Screenshot(const std::string& pngPath) override;

    // Window pixels to logical coordinates.
    Vec2 ToLogical(float windowX, float windowY) const;
    const Letterbox& letterbox() const { return box_; }
    // Re-reads the output size (window resized, display changed).
    void RefreshOutput();
    // The GPU lost every texture: pictures from the asset folder are loaded
    // again under their old ids, shaped text is dropped and shaped anew.
    void DeviceReset();
    // Keeps rasterised vector pictures in `dir` between runs (empty: not kept).
    void SetPictureCache(std::string dir);
    size_t textCacheSize() const { return textLru_.size(); }
    size_t textCacheBytes() const { return textBytes_; }

    FrameStats LastFrame() const override { return stats_; }
    // Also after the window was uncovered or the device reset.
    void Invalidate() override;
    void Trim() override;
    void LetGo() override;

private:
    enum class Kind : uint8_t { Asset, Text, Owned, Baked };
    struct Tex {
        SDL_Texture* tex = nullptr;
        Vec2 logical;
        Kind kind = Kind::Owned;
        std::string asset;  // assets: file to reload after a device reset
        int pxW = 0, pxH = 0;
        bool opaque = false;   // every pixel fully covered: drawn without blending
        bool blending = true;  // the blend mode last set on `tex`
        uint64_t drawn = 0;    // the last frame that drew it
        // A picture from downloaded bytes keeps them, so its pixels can go
        // while it is not drawn and be decoded again when it is.
        std::shared_ptr<const std::vector<uint8_t>> source;
    };
    struct TextKey {
        std::string text;
        float size, wrap;
        int scaleMilli;
        bool bold;
        bool operator==(const TextKey&) const = default;
    };
    // Looked up by view so a cache hit costs no allocation.
    struct TextKeyView {
        std::string_view text;
        float size, wrap;
        int scaleMilli;
        bool bold;
    };
    struct TextKeyHash {
        using is_transparent = void;
        size_t operator()(const TextKeyView& k) const;
        size_t operator()(const TextKey& k) const { return (*this)(View(k)); }
    };
    struct TextKeyEq {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            TextKeyView x = View(a), y = View(b);
            return x.text == y.text && x.size == y.size && x.wrap == y.wrap && x.scaleMilli == y.scaleMilli &&
                   x.bold == y.bold;
        }
    };
    static TextKeyView View(const TextKey& k) { return {k.text, k.size, k.wrap, k.scaleMilli, k.bold}; }
    static TextKeyView View(const TextKeyView& k) { return k; }
    struct TextEntry {
        TextKey key;
        TextTexture tt;
        size_t bytes;
        uint64_t frame;
        bool probe = false;  // only measured so far
    };
    std::vector<TextKey> probes_;  // measured since the last frame ended
    void DropProbes();
    struct FontSlot {
        TTF_Font* font = nullptr;
        int size = 0;
        bool fakeBold = false;
        bool tried = false;
    };

    TextureId Add(SDL_Texture* t, Vec2 logical, Kind kind, std::string asset = {}, bool opaque = false);
    SDL_Surface* LoadAssetSurface(const std::string& asset, bool svg, int pxW, int pxH);
    TTF_Font* Slot(text::Script script, bool bold);
    // `keepAs`: the finished pixels also go into the picture cache under this digest.
    SDL_Texture* MakeTexture(SDL_Surface* s, bool bleed, bool* opaque = nullptr, const std::string* keepAs = nullptr);
    SDL_Texture* CachedTexture(const std::string& digest, int w, int h, bool& opaque);
    SDL_Texture* Decode(const std::vector<uint8_t>& bytes, bool& opaque, Vec2* size);
    TTF_Font* Font(text::Script script, bool bold, int px);
    bool Covers(text::Script script, bool bold, char32_t cp);
    float MeasureLine(std::string_view line, bool rtl, bool bold, int px);
    SDL_Surface* ShapeText(const std::string& utf8, const TextStyle& style, int px);
    void EvictText();
    void Flush();  // draws the commands recorded so far
    bool EnsureTarget();
    void BindTarget();
    void Run(size_t from, size_t to);
    void Redraw(const DamageRect& area);

    SDL_Window* window_;
    SDL_Renderer* r_;
    std::string assetDir_;
    bool headless_;
    Letterbox box_;
    int outW_ = 1280, outH_ = 720;
    SDL_Texture* target_ = nullptr;
    int targetW_ = 0, targetH_ = 0;
    int maxTexture_ = 4096;
    bool software_ = false;
    bool inFrame_ = false;
    size_t trimOwed_ = 0;    // bytes of pictures let go since the heap was last trimmed
    uint64_t lastTrim_ = 0;  // the frame it was
    PictureCache pictures_;

    std::unordered_map<TextureId, Tex> tex_;
    TextureId next_ = 1;
    struct AssetEntry {
        bool svg = false, missing = false;
        int natW = 0, natH = 0;
        std::string digest;  // of the file's bytes, naming its rasters in the picture cache
        std::vector<std::pair<uint64_t, TextureId>> sizes;  // raster size (w << 32 | h, 0: natural) -> texture
    };
    std::unordered_map<std::string, AssetEntry> assets_;
    AssetEntry* Asset(const std::string& asset);

    std::list<TextEntry> textLru_;  // most recent first
    std::unordered_map<TextKey, std::list<TextEntry>::iterator, TextKeyHash, TextKeyEq> textIndex_;
    size_t textBytes_ = 0;
    uint64_t frame_ = 0;

    struct BakeEntry {
        TextureId id = 0;
        float x0, y0, x1, y1;
        size_t bytes = 0;
        uint64_t frame = 0;  // the last frame that drew it
        uint64_t made = 0;   // the frame that baked it
        std::string digest;  // its name on disk while not written there yet
    };
    std::unordered_map<uint64_t, BakeEntry> baked_;
    size_t bakedBytes_ = 0;
    std::vector<SDL_Vertex> bakeScratch_;
    void EvictBaked();
    BakedShape AddBaked(uint64_t key, SDL_Texture* t, int w, int h, const BakedShape& at, std::string unkept);
    SDL_Texture* BakeSoftware(int nv, const int* idx, int ni, int w, int h, const std::string* keepAs);
    SDL_Texture* BakeOnTarget(int nv, const int* idx, int ni, int w, int h, const std::string* keepAs);
    void Keep(BakeEntry& e, int w, int h);  // writes a bake out once it holds still
    struct Asked {
        uint64_t key = 0;    // the shape its owner asked for last
        uint64_t frame = 0;  // when
    };
    std::unordered_map<uint64_t, Asked> asked_;  // by owner
    void DropTexture(TextureId id);
    // Lets go of textures the last frames did not draw (see kIdleFrames).
    void LetIdleGo();

    std::array<FontSlot, text::kScriptCount * 2> fonts_{};
    bool warnedNoFont_ = false;

    // The frame is recorded as commands and drawn at End(), and only where
    // it differs from the frame before (FrameDamage): the off-screen target
    // keeps the last frame, so the background, felt and frames under a few
    // moving chips are not drawn again, and an unchanged frame costs nothing.
    struct Cmd {
        TextureId tex = 0;
        uint32_t v0 = 0, nv = 0, i0 = 0, ni = 0;
        uint32_t g0 = 0, ng = 0;  // its pieces in groups_
        SDL_Rect clip{0, 0, 0, 0};
        bool clipped = false;
        bool blend = false;  // some vertex is see-through
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    };
    struct Group {
        uint32_t i0 = 0, ni = 0;  // in idx_
        float x0, y0, x1, y1;
    };
    SDL_Texture* Prepare(const Cmd& c);  // its texture with the blend mode it needs
    std::vector<Cmd> cmds_;
    std::vector<Group> groups_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> idx_, picked_;
    FrameDamage damage_;
    SDL_Rect clip_{0, 0, 0, 0};
    bool clipped_ = false;
    uint32_t clearColor_ = 0, shownClear_ = 0;
    bool valid_ = false;  // target_ holds the last frame
    FrameStats stats_;
    size_t ran_ = 0;      // commands of this frame already drawn
    bool drawn_ = false;  // this frame went through the layer logic
    bool presentNeeded_ = true;
};

}  // namespace tv
