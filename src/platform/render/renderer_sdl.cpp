/*
 * Draws recorded triangles through SDL2, keeping the finished frame in an off-screen target so
 * that just the changed parts are painted again. Begin empties the frame's lists, Clip and Draw
 * record commands, vertices and pieces without painting, and End paints them through Flush, copies
 * the target to the window and lets idle textures go. Textures live in tex_ under an id; assets_,
 * baked_ and textLru_ with textIndex_ refer to those ids, so code that destroys a texture has to
 * keep the owning table and its byte count in step. LoadTexture, Bake and Text look in their own
 * table before making pixels, and pictures and bakes may also come back from the disk cache. The
 * counter frame_ stamps what is used, and ageing and eviction compare against it.
 */
#include "platform/render/renderer_sdl.h"

#include <SDL_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/log.h"
#include "platform/packages/asset_path.h"
#include "platform/render/svg_size.h"

namespace tv {

namespace {

constexpr size_t kTextEntries = 1024;
// Counted at four bytes a pixel: a label of 200 x 30 pixels takes 24,000 bytes, so about 174 of
// that size fit before EvictText starts on the least recently used.
constexpr size_t kTextBytes = 4u << 20;  // pixels of shaped text kept (a few hundred labels)
// A soft limit: Draw opens a new command when the vertices would go past it, but a single mesh
// larger than this still goes into one command of its own.
constexpr size_t kBatchVerts = 16384;
// One shape may take a quarter of this at most (6 MiB), so a full 1280x720 bake (about 3.5 MiB) is
// accepted and a 1920x1080 one (about 7.9 MiB) is turned down. EvictBaked goes down to three
// quarters of it.
constexpr size_t kBakedBytes = 24u << 20;  // pixels of baked shapes kept
// A picture or baked shape not drawn for this many frames (a second)
// goes; a pop-up opened again makes them anew.
constexpr uint64_t kIdleFrames = 60;
// Together with kIdleFrames this means an idle picture goes between 61 and 70 frames after its
// last use.
constexpr uint64_t kAgeEvery = 10;  // frames between two looks for idle textures
// Freed pictures handed back to the system once this much has gone, at most
// once in this many frames (a trim costs a few milliseconds).
constexpr size_t kTrimBytes = 2u << 20;
constexpr uint64_t kTrimFrames = 600;
constexpr const char* kSystemFonts = "/usr/share/fonts/truetype/noto/";

// Gives the stem of a font file's name; Slot adds "-Regular.ttf" or "-Bold.ttf" and the folder.
const char* FontFamily(text::Script s) {
    switch (s) {
        case text::Script::Latin: return "NotoSans";
        case text::Script::Devanagari: return "NotoSansDevanagari";
        case text::Script::Bengali: return "NotoSansBengali";
        case text::Script::Telugu: return "NotoSansTelugu";
        case text::Script::Arabic: return "NotoSansArabic";
    }
    // Reached for a value outside the enumerators, which then gets the Latin family.
    return "NotoSans";
}

// Only `s` is lowered, so `suffix` has to be given in lower case: "A.SVG" matches ".svg", but
// nothing matches ".SVG".
bool EndsWithNoCase(const std::string& s, const char* suffix) {
    size_t n = std::char_traits<char>::length(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

// Asset names come from our own code, but a name that climbs out of the
// folder is refused rather than read.
bool SafeAssetName(const std::string& a) {
    if (a.empty() || a[0] == '/' || a[0] == '\\') return false;
    // Two dots are refused wherever they stand, so "a..b.png" is refused as well. A NUL is refused
    // because the path is later passed on as a C string, which would end there.
    return a.find("..") == std::string::npos && a.find('\0') == std::string::npos;
}

// FNV-1a over 32-bit words: the frame's geometry is hashed as it is recorded.
inline uint64_t HashWords(uint64_t h, const void* data, size_t bytes) {
    // Takes whole words: up to three trailing bytes are left out, and `data` must be aligned for
    // uint32_t. Floats are hashed by their bits, so 0.0 and -0.0 give different hashes. The result
    // can be passed back in as `h` to chain several blocks.
    const auto* w = static_cast<const uint32_t*>(data);
    for (size_t i = 0; i < bytes / 4; ++i) h = (h ^ w[i]) * 0x100000001b3ull;
    return h;
}

// Rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128, and values beyond 0..1 are held at 0
// and 255.
uint8_t Channel(float c) { return static_cast<uint8_t>(std::clamp(c, 0.f, 1.f) * 255.f + 0.5f); }

// Shaped runs are white; only their coverage matters. Combining the alpha
// alone keeps edges white where runs touch instead of darkening them the way
// blending onto transparent black would.
void CompositeAlpha(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    for (int sy = 0; sy < src->h; ++sy) {
        int dy = y + sy;
        // Rows outside the destination are skipped, not an error: ShapeText places tall fonts with
        // a negative top and counts on their blank rows being cut here.
        if (dy < 0 || dy >= dst->h) continue;
        auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + sy * src->pitch);
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch);
        for (int sx = 0; sx < src->w; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst->w) continue;
            uint32_t sa = s[sx] >> 24;
            if (!sa) continue;
            uint32_t da = d[dx] >> 24;
            // Coverage builds up as in "source over", rounded: 128 on 128 gives 128 + (128 * 127 +
            // 127) / 255 = 192, and 255 on anything stays 255.
            uint32_t a = sa + (da * (255 - sa) + 127) / 255;
            d[dx] = (a << 24) | 0x00ffffffu;
        }
    }
}

// Reads the whole file or reports failure. A size that cannot be told (negative) or reaches 64 MiB
// is refused before memory is taken. After a failed read `out` may already be resized, so its
// content counts only when true is returned.
bool ReadFile(const std::string& path, std::string& out) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    const Sint64 size = SDL_RWsize(rw);
    bool ok = size >= 0 && size < (64 << 20);
    if (ok) {
        out.resize(static_cast<size_t>(size));
        ok = SDL_RWread(rw, out.data(), 1, out.size()) == out.size();
    }
    SDL_RWclose(rw);
    return ok;
}

// No pixel lets what lies below show through.
bool Opaque(SDL_Surface* s) {
    // Without an alpha mask a surface can still have holes through a palette or a colour key, so
    // both rule it out.
    if (!s->format->Amask) return !s->format->palette && SDL_HasColorKey(s) != SDL_TRUE;
    // Other alpha formats are answered with false without looking. That answer costs speed alone,
    // as the picture is then blended where it could have been copied.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s)) return false;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xff) return false;
    }
    return true;
}

// First and one-past-last rows holding any ink.
void InkRows(const SDL_Surface* s, int& top, int& bottom) {
    // With no ink at all these starting values remain, top = height and bottom = 0; the caller
    // tells that case by bottom not being greater than top.
    top = s->h, bottom = 0;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        bool ink = false;
        for (int x = 0; x < s->w && !ink; ++x) ink = (row[x] >> 24) != 0;
        if (!ink) continue;
        top = std::min(top, y);
        bottom = y + 1;
    }
}

// Fully transparent pixels take the colour of their visible neighbours, so
// linear filtering at a picture's edge fades into the picture's own colour
// instead of the black that decoders leave in transparent pixels.
//
// Done in place: a pixel it fills stays fully transparent, so it is never
// taken for a visible neighbour of the next one.
void BleedEdges(SDL_Surface* s) {
    // The loops below read 32-bit ARGB words directly, so other formats and surfaces that need
    // locking are left as they are. `stride` counts pixels, not bytes.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s)) return;
    const int w = s->w, h = s->h, stride = s->pitch / 4;
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (px[y * stride + x] >> 24) continue;
            uint32_t r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    uint32_t p = px[ny * stride + nx];
                    if (!(p >> 24)) continue;
                    r += (p >> 16) & 0xff, g += (p >> 8) & 0xff, b += p & 0xff, ++n;
                }
            // Averages the visible neighbours and leaves alpha at 0: two neighbours with red 200
            // and 100 give 150. With no visible neighbour the pixel is untouched, so the fill
            // reaches one pixel out from the picture, as far as linear filtering looks.
            if (n) px[y * stride + x] = ((r / n) << 16) | ((g / n) << 8) | (b / n);
        }
}

// The same pixels as ARGB8888. A picture in RGBA byte order (what the vector
// rasteriser makes) is turned over where it lies instead of copied:
// `*wrapper` then holds a surface over `s`'s pixels, to be freed before `s`.
SDL_Surface* AsArgb(SDL_Surface* s, SDL_Surface** wrapper) {
    *wrapper = nullptr;
    // Nothing was made here, so `*wrapper` stays null and the caller has nothing extra to free.
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    if (s->format->format == SDL_PIXELFORMAT_ABGR8888 && !SDL_MUSTLOCK(s)) {
        SDL_Surface* w =
            SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, s->w, s->h, 32, s->pitch, SDL_PIXELFORMAT_ARGB8888);
        if (w) {
            for (int y = 0; y < s->h; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
                for (int x = 0; x < s->w; ++x) {
                    const uint32_t p = row[x];
                    // Swaps the first and third colour bytes and keeps alpha and green: 0x80112233
                    // becomes 0x80332211. From here on `s` still carries its old format label over
                    // turned pixels, so callers have to read the returned surface and not `s`.
                    row[x] = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
                }
            }
            *wrapper = w;
            return w;
        }
    }
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    *wrapper = copy;
    // May be null when SDL cannot convert; the caller then goes on with the surface it had.
    return copy;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Window* window, SDL_Renderer* r, std::string assetDir, bool headless)
    : window_(window), r_(r), assetDir_(std::move(assetDir)), headless_(headless) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r_, &info) == 0) {
        int m = std::min(info.max_texture_width, info.max_texture_height);
        if (m > 0) maxTexture_ = m;
        // Zero means the driver states no limit. The value set here is what MakeTexture,
        // LoadTexture and Bake hold sizes to.
        if (!info.max_texture_width) maxTexture_ = 16384;  // software: no limit of its own
        // Decides how texture pixels are reached later: CachedTexture, Bake and Keep lock them
        // directly on the software renderer and take another route otherwise.
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        log::Line(std::string("render: ") + info.name + (headless_ ? " (headless)" : ""));
    }
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    verts_.reserve(4096);
    idx_.reserve(8192);
    // Sets box_ at once, so text and pictures asked for before the first Begin already get a
    // usable scale.
    RefreshOutput();
}

// Textures and fonts are closed here, the window and the SDL renderer are not: both, and SDL_ttf,
// have to be still alive when this runs.
SdlRenderer::~SdlRenderer() {
    for (auto& [id, t] : tex_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    if (target_) SDL_DestroyTexture(target_);
    for (auto& f : fonts_)
        if (f.font) TTF_CloseFont(f.font);
}

// ---------------------------------------------------------------- output

void SdlRenderer::RefreshOutput() {
    // With a texture bound SDL reports that texture's size as the output size, so the target is
    // unbound for the question and bound again at the end.
    SDL_Texture* bound = SDL_GetRenderTarget(r_);
    if (bound) SDL_SetRenderTarget(r_, nullptr);
    int w = 0, h = 0;
    // Headless, the renderer's own output is a stand-in: the frame is the
    // size of the window.
    if (headless_ && window_) SDL_GetWindowSize(window_, &w, &h);
    // When neither question gives a usable size the last known one stays, so the scale below does
    // not become zero.
    if ((w > 0 && h > 0) || (SDL_GetRendererOutputSize(r_, &w, &h) == 0 && w > 0 && h > 0)) outW_ = w, outH_ = h;
    // The smaller ratio makes the whole 1280x720 area fit, and the rest becomes bars. An output of
    // 1920x1200 gives min(1.5, 1.67) = 1.5, a box of 1920x1080 and box_.y = 60.
    float s = std::min(outW_ / kDesignWidth, outH_ / kDesignHeight);
    box_.scale = s;
    box_.w = std::max(1, static_cast<int>(std::lround(kDesignWidth * s)));
    box_.h = std::max(1, static_cast<int>(std::lround(kDesignHeight * s)));
    box_.x = (outW_ - box_.w) / 2;
    box_.y = (outH_ - box_.h) / 2;
    if (bound) SDL_SetRenderTarget(r_, bound);
}

// Window units go to output pixels first, as the two differ on high-density screens, and then
// through the letter-box. In a 960-wide window with 1920 output pixels and no side bars, x = 480
// becomes 960 and then 640. A point in the bars gives coordinates outside 0..1280 or 0..720.
Vec2 SdlRenderer::ToLogical(float wx, float wy) const {
    int ww = 0, wh = 0;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    float px = ww > 0 ? wx * outW_ / ww : wx;
    float py = wh > 0 ? wy * outH_ / wh : wy;
    return {(px - box_.x) / box_.scale, (py - box_.y) / box_.scale};
}

// Makes the kept frame match box_. A false result leaves target_ null, and the rest of the class
// tests target_ rather than this result. As Begin calls it again, making the target is tried anew
// with the next frame.
bool SdlRenderer::EnsureTarget() {
    if (target_ && targetW_ == box_.w && targetH_ == box_.h) return true;
    // A new target holds no frame yet, so the next comparison has to count the whole screen as
    // changed.
    valid_ = false;
    if (target_) {
        SDL_DestroyTexture(target_);
        target_ = nullptr;
    }
    target_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, box_.w, box_.h);
    if (!target_) {
        static bool warned = false;
        if (!warned) log::Line(std::string("render: no off-screen target, drawing to the window: ") + SDL_GetError());
        warned = true;
        return false;
    }
    // The finished frame replaces what is in the window; blending it would mix in whatever lies
    // below.
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    targetW_ = box_.w;
    targetH_ = box_.h;
    return true;
}

void SdlRenderer::BindTarget() {
    if (target_) {
        SDL_SetRenderTarget(r_, target_);
        // Binding a texture resets SDL's scale, so it is set after the bind. It turns logical
        // coordinates into target pixels: a 1920-wide target gives 1.5.
        SDL_RenderSetScale(r_, targetW_ / kDesignWidth, targetH_ / kDesignHeight);
    } else {
        // Without a target: draw straight into the letter-boxed part of the window.
        SDL_SetRenderTarget(r_, nullptr);
        SDL_RenderSetScale(r_, box_.scale, box_.scale);
        // SDL multiplies the viewport by the scale set just above, so the box's corner is divided
        // by it first: box_.y = 60 at scale 1.5 is passed as 40.
        SDL_Rect vp{static_cast<int>(std::lround(box_.x / box_.scale)),
                    static_cast<int>(std::lround(box_.y / box_.scale)), 1280, 720};
        SDL_RenderSetViewport(r_, &vp);
    }
}

// Two flags are needed: valid_ makes Flush redraw everything, while presentNeeded_ makes End copy
// the target to the window even when Flush found nothing to draw.
void SdlRenderer::Invalidate() {
    valid_ = false;
    presentNeeded_ = true;
}

void SdlRenderer::Begin(Color clear) {
    // Moves on before anything else, since draws, lookups and bakes of this frame stamp their
    // entries with it, and eviction spares entries carrying the current number.
    ++frame_;
    RefreshOutput();
    // The result is not needed here: Flush looks at target_ and draws straight to the window when
    // there is none.
    EnsureTarget();
    cmds_.clear();
    groups_.clear();
    verts_.clear();
    idx_.clear();
    damage_.Begin();
    clipped_ = false;
    // ran_ counts the commands already painted this frame and drawn_ tells whether the first Flush
    // has happened. Both matter when a screenshot is taken before End.
    ran_ = 0;
    drawn_ = false;
    // Packed as 0xRRGGBB without alpha, so that Flush can compare it with the colour of the frame
    // shown in one step.
    clearColor_ = (uint32_t{Channel(clear.r)} << 16) | (uint32_t{Channel(clear.g)} << 8) | Channel(clear.b);
    inFrame_ = true;
}

// Records triangles and paints nothing. They are copied into verts_ and idx_, joined to the last
// command when texture and clip agree, and cut into pieces whose bounds and hashes go to damage_.
// The caller's arrays are free again on return.
void SdlRenderer::Draw(TextureId tex, const Vertex* v, int nv, const int* idx, int ni) {
    if (!v || !idx || nv <= 0 || ni < 3) return;
    if (tex) {
        auto it = tex_.find(tex);
        if (it == tex_.end()) return;  // released or never made: draw nothing
        Tex& t = it->second;
        if (!t.tex && t.source) {
            // Let go while it was not drawn: decoded again.
            bool opaque = false;
            t.tex = Decode(*t.source, opaque, nullptr);
            t.opaque = opaque;
            // MakeTexture leaves a new texture in blend mode, and this flag has to say so, or
            // Prepare would skip a mode change that is needed.
            t.blending = true;
        }
        if (!t.tex) return;
        // Marks the picture as in use, which keeps LetIdleGo and Trim from taking it. Baked shapes
        // and labels age by the stamps in their own tables instead.
        t.drawn = frame_;
    }
    for (int i = 0; i < ni; ++i)
        if (idx[i] < 0 || idx[i] >= nv) return;  // one bad index would make SDL refuse the whole batch
    // The rectangles are compared only when clipping is on, because clip_ keeps its old value
    // after clipping is switched off.
    const bool sameClip =
        !cmds_.empty() && cmds_.back().clipped == clipped_ && (!clipped_ || SDL_RectEquals(&cmds_.back().clip, &clip_));
    // Only the last command can be extended. Joining an earlier one with the same texture would
    // change the order in which shapes cover each other.
    if (cmds_.empty() || cmds_.back().tex != tex || !sameClip || cmds_.back().nv + nv > kBatchVerts) {
        Cmd c;
        c.tex = tex;
        c.v0 = static_cast<uint32_t>(verts_.size());
        c.i0 = static_cast<uint32_t>(idx_.size());
        c.g0 = static_cast<uint32_t>(groups_.size());
        c.clip = clip_;
        c.clipped = clipped_;
        cmds_.push_back(c);
    }
    Cmd& c = cmds_.back();
    // Indices are stored relative to the command's first vertex, because Run and Redraw hand SDL a
    // pointer to that vertex. A second quad 0,1,2,0,2,3 joining a command with four vertices is
    // stored as 4,5,6,4,6,7.
    const int base = static_cast<int>(c.nv);
    const size_t firstVert = verts_.size();
    for (int i = 0; i < nv; ++i) {
        const Vertex& s = v[i];
        SDL_Vertex out{{s.pos.x, s.pos.y},
                       {Channel(s.color.r), Channel(s.color.g), Channel(s.color.b), Channel(s.color.a)},
                       {s.uv.x, s.uv.y}};
        // One see-through vertex makes the whole command blend; Prepare may copy an opaque picture
        // only while this stays false.
        c.blend |= out.color.a != 255;
        verts_.push_back(out);
    }
    // Triangles that share a vertex with the one before form one piece (a
    // quad, a fan, a band): the unit of damage, and never split when only
    // part of the screen is drawn again, so SDL sees the same quads.
    const SDL_Vertex* vs = verts_.data() + firstVert;
    // The texture id and the clip go into the hash, so the same triangles with another picture or
    // another clip count as changed.
    uint64_t seed = 0xcbf29ce484222325ull ^ tex;
    if (clipped_) seed = HashWords(seed, &clip_, sizeof clip_);
    const int tris = ni / 3;
    FrameDamage::Piece piece;
    Group g{};
    auto close = [&] {
        // Bounds are cut to the clip, since nothing outside it reaches the screen and it should
        // not enlarge the damaged area.
        if (clipped_) {
            g.x0 = std::max(g.x0, float(clip_.x)), g.y0 = std::max(g.y0, float(clip_.y));
            g.x1 = std::min(g.x1, float(clip_.x + clip_.w)), g.y1 = std::min(g.y1, float(clip_.y + clip_.h));
        }
        piece.x0 = g.x0, piece.y0 = g.y0, piece.x1 = g.x1, piece.y1 = g.y1;
        damage_.Add(piece);
        groups_.push_back(g);
        c.x0 = std::min(c.x0, g.x0), c.y0 = std::min(c.y0, g.y0);
        c.x1 = std::max(c.x1, g.x1), c.y1 = std::max(c.y1, g.y1);
        ++c.ng;
    };
    for (int t = 0; t < tris; ++t) {
        const int* k = idx + 3 * t;
        // Compares indices, not positions, and looks back one triangle. In 0,1,2,0,2,3 the second
        // triangle shares 0 and 2 and joins; a following 4,5,6 shares none and starts a new piece.
        const bool joins = t > 0 && (k[0] == k[-3] || k[0] == k[-2] || k[0] == k[-1] || k[1] == k[-3] ||
                                     k[1] == k[-2] || k[1] == k[-1] || k[2] == k[-3] || k[2] == k[-2] || k[2] == k[-1]);
        if (!joins) {
            if (t > 0) close();
            // The bounds start inside out, so the first vertex sets all four. As the first
            // triangle never joins, the piece and its hash are set up before they are used.
            g = Group{static_cast<uint32_t>(idx_.size()), 0, 1e9f, 1e9f, -1e9f, -1e9f};
            piece.hash = seed;
        }
        for (int j = 0; j < 3; ++j) {
            const SDL_Vertex& p = vs[k[j]];
            // Hashes the whole vertex (position, colour and texture coordinates) in drawing order,
            // so a mere fade is noticed too.
            piece.hash = HashWords(piece.hash, &p, sizeof p);
            g.x0 = std::min(g.x0, p.position.x), g.y0 = std::min(g.y0, p.position.y);
            g.x1 = std::max(g.x1, p.position.x), g.y1 = std::max(g.y1, p.position.y);
            idx_.push_back(base + k[j]);
        }
        g.ni += 3;
    }
    // The loop closes a piece when the next one starts, so the last is still open here. There is
    // at least one, because fewer than three indices were turned away at the top.
    close();
    c.nv += static_cast<uint32_t>(nv);
    // Indices left over after the last full triangle are dropped: ni = 7 records two triangles and
    // six indices.
    c.ni += static_cast<uint32_t>(3 * tris);
    static_assert(sizeof(SDL_Vertex) % 4 == 0);
}

void SdlRenderer::Clip(const float* xywh) {
    if (!xywh) {
        clipped_ = false;
        return;
    }
    // Rounds outwards to whole logical pixels so that a partly covered edge still draws: x = 10.4
    // with width 5.2 becomes 10 to 16. Negative sizes count as zero.
    float x0 = std::floor(xywh[0]), y0 = std::floor(xywh[1]);
    float x1 = std::ceil(xywh[0] + std::max(0.f, xywh[2])), y1 = std::ceil(xywh[1] + std::max(0.f, xywh[3]));
    SDL_Rect r{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    if (r.w <= 0 || r.h <= 0) r = {-10, -10, 1, 1};  // empty: nothing may draw (an empty rect would mean "no clip")
    clip_ = r;
    clipped_ = true;
}

SDL_Texture* SdlRenderer::Prepare(const Cmd& c) {
    auto it = tex_.find(c.tex);
    // The texture can have been released between Draw and Flush; callers skip the command when
    // they get null.
    if (it == tex_.end() || !it->second.tex) return nullptr;
    Tex& rec = it->second;
    // A picture without see-through pixels, drawn opaque, is copied rather
    // than blended.
    const bool blend = !rec.opaque || c.blend;
    // SDL is told only when the mode really changes. rec.blending mirrors the texture's current
    // mode, so code that replaces the texture has to set it again.
    if (blend != rec.blending) {
        SDL_SetTextureBlendMode(rec.tex, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        rec.blending = blend;
    }
    return rec.tex;
}

// Paints the commands [from, to) whole, in recorded order, for full redraws and for what was added
// after a screenshot. The target and scale must already be bound by BindTarget, as vertices and
// clips are in logical units.
void SdlRenderer::Run(size_t from, size_t to) {
    bool clipped = false;
    SDL_Rect clip{};
    SDL_RenderSetClipRect(r_, nullptr);
    for (size_t i = from; i < to && i < cmds_.size(); ++i) {
        const Cmd& c = cmds_[i];
        // Clip changes are sent only when they differ from the one in force.
        if (c.clipped != clipped || (c.clipped && !SDL_RectEquals(&c.clip, &clip))) {
            clipped = c.clipped;
            clip = c.clip;
            SDL_RenderSetClipRect(r_, clipped ? &clip : nullptr);
        }
        SDL_Texture* t = nullptr;
        if (c.tex && !(t = Prepare(c))) continue;
        if (SDL_RenderGeometry(r_, t, verts_.data() + c.v0, static_cast<int>(c.nv), idx_.data() + c.i0,
                               static_cast<int>(c.ni)) != 0) {
            static bool warned = false;
            if (!warned) log::Line(std::string("render: geometry refused: ") + SDL_GetError());
            warned = true;
        }
    }
    SDL_RenderSetClipRect(r_, nullptr);
}

// Repaints one damaged rectangle, given in logical units: the clear colour first, then the pieces
// that touch it, in recorded order and clipped to it. Unchanged pieces have to be painted too,
// because the fill has just wiped their part of the area.
void SdlRenderer::Redraw(const DamageRect& a) {
    const SDL_Rect area{a.x, a.y, a.w, a.h};
    // Pieces this close to the area may still reach into it.
    const float x0 = a.x - 2.f, y0 = a.y - 2.f, x1 = a.x + a.w + 2.f, y1 = a.y + a.h + 2.f;
    SDL_RenderSetClipRect(r_, &area);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, (clearColor_ >> 16) & 0xff, (clearColor_ >> 8) & 0xff, clearColor_ & 0xff, 255);
    SDL_RenderFillRect(r_, &area);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    for (const Cmd& c : cmds_) {
        // Throws out whole commands by their joint bounds before walking through their pieces.
        if (c.x1 < x0 || c.x0 > x1 || c.y1 < y0 || c.y0 > y1) continue;
        SDL_Rect clip = area;
        // A command's own clip still holds, so the two rectangles are combined; when they do not
        // meet nothing of the command can show.
        if (c.clipped && !SDL_IntersectRect(&c.clip, &area, &clip)) continue;
        picked_.clear();
        for (uint32_t gi = c.g0; gi < c.g0 + c.ng; ++gi) {
            const Group& g = groups_[gi];
            if (g.x1 < x0 || g.x0 > x1 || g.y1 < y0 || g.y0 > y1) continue;
            // The picked indices keep their command-relative values, so they work with the same
            // vertex pointer, and neither vertices nor indices need rewriting.
            picked_.insert(picked_.end(), idx_.begin() + g.i0, idx_.begin() + g.i0 + g.ni);
        }
        if (picked_.empty()) continue;
        SDL_Texture* t = nullptr;
        if (c.tex && !(t = Prepare(c))) continue;
        SDL_RenderSetClipRect(r_, &clip);
        SDL_RenderGeometry(r_, t, verts_.data() + c.v0, static_cast<int>(c.nv), picked_.data(),
                           static_cast<int>(picked_.size()));
    }
    SDL_RenderSetClipRect(r_, nullptr);
}

// Paints the recorded commands, comparing with the frame before on the first call in a frame.
// Later calls in the same frame just add the commands recorded since.
void SdlRenderer::Flush() {
    if (drawn_) {
        // Drawn after a screenshot in the same frame: on top of what is there.
        if (ran_ < cmds_.size()) {
            BindTarget();
            Run(ran_, cmds_.size());
        }
        ran_ = cmds_.size();
        return;
    }
    drawn_ = true;
    const size_t n = cmds_.size();
    ran_ = n;
    stats_ = FrameStats{static_cast<int>(n), 1.f};
    auto clear = [&] {
        SDL_SetRenderDrawColor(r_, (clearColor_ >> 16) & 0xff, (clearColor_ >> 8) & 0xff, clearColor_ & 0xff, 255);
    };
    // With no kept frame everything is painted. The whole window is cleared to black for the bars,
    // and then the 1280x720 area is filled as a rectangle, because SDL_RenderClear ignores the
    // viewport and would colour the bars too.
    if (!target_) {
        damage_.Forget();
        SDL_SetRenderTarget(r_, nullptr);
        SDL_RenderSetScale(r_, 1, 1);
        SDL_RenderSetViewport(r_, nullptr);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
        BindTarget();
        SDL_FRect all{0, 0, kDesignWidth, kDesignHeight};
        clear();
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(r_, &all);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        Run(0, n);
        return;
    }
    // The flag asks for a full redraw: either the target holds no finished frame, or the clear
    // colour changed, which shows wherever no piece covers it.
    damage_.Compare(!valid_ || clearColor_ != shownClear_);
    stats_.redrawn = damage_.area();
    // The target already holds exactly this frame, so it is left alone and valid_ stays as it was.
    if (damage_.none()) return;
    BindTarget();
    // Partial redraws need tiles that fall on whole output pixels.
    const bool wholePixels = targetW_ % 1280 == 0 && targetW_ / 1280 == targetH_ / 720 && targetH_ % 720 == 0;
    // 1280x720 and 2560x1440 targets can be redrawn in parts. At 1920x1080 a logical pixel is 1.5
    // output pixels, so any change there redraws the frame in full and redrawn is put at 1.
    if (damage_.full() || !wholePixels) {
        clear();
        SDL_RenderClear(r_);
        Run(0, n);
        stats_.redrawn = 1;
    } else {
        for (const DamageRect& a : damage_.rects()) Redraw(a);
    }
    shownClear_ = clearColor_;
    valid_ = true;
}

void SdlRenderer::End() {
    Flush();
    // Comes after Flush because the recorded commands still need their textures until they have
    // been painted.
    LetIdleGo();
    const bool drew = stats_.redrawn > 0;
    inFrame_ = false;
    if (!target_) {
        if (!headless_) SDL_RenderPresent(r_);
        // BindTarget set a scale and viewport on the window itself, so they are put back once the
        // frame has been shown.
        SDL_RenderSetScale(r_, 1, 1);
        SDL_RenderSetViewport(r_, nullptr);
        return;
    }
    SDL_SetRenderTarget(r_, nullptr);
    if (headless_) {
        // Nobody looks at a headless window; drawing is finished all the same.
        if (drew) SDL_RenderFlush(r_);
        return;
    }
    if (!drew && !presentNeeded_) return;  // the window already shows this frame
    presentNeeded_ = false;
    // The window is built up anew for each present: a backbuffer's content is not kept by SDL
    // after presenting, so the black bars have to be painted again along with the picture.
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    SDL_Rect dst{box_.x, box_.y, targetW_, targetH_};
    SDL_RenderCopy(r_, target_, nullptr, &dst);
    SDL_RenderPresent(r_);
}

// Reads the frame as recorded so far. In the middle of a frame it paints the pending commands
// first; Draw may go on afterwards, and the next Flush puts those commands on top.
bool SdlRenderer::Screenshot(const std::string& pngPath) {
    if (inFrame_) Flush();
    SDL_Texture* bound = SDL_GetRenderTarget(r_);
    int w, h;
    if (target_) {
        if (bound != target_) SDL_SetRenderTarget(r_, target_);
        w = targetW_, h = targetH_;
    } else {
        w = box_.w, h = box_.h;
    }
    // Read in the byte order the PNG writer takes, so it needs no copy of
    // its own.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = shot != nullptr;
    if (ok) {
        SDL_Rect whole{box_.x, box_.y, w, h};
        // With a target bound its viewport is the whole texture.
        ok = SDL_RenderReadPixels(r_, target_ ? nullptr : &whole, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) ==
             0;
    }
    if (target_ && bound != target_) {
        // Puts back the binding found at the start. When a texture was bound its scale was lost by
        // the switch, and BindTarget sets it again.
        SDL_SetRenderTarget(r_, bound);
        if (bound) BindTarget();
    }
    if (ok) {
        std::error_code ec;
        auto parent = std::filesystem::path(pngPath).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        ok = IMG_SavePNG(shot, pngPath.c_str()) == 0;
    }
    if (!ok) log::Line("screenshot failed: " + pngPath + ": " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

// ---------------------------------------------------------------- textures

TextureId SdlRenderer::Add(SDL_Texture* t, Vec2 logical, Kind kind, std::string asset, bool opaque) {
    TextureId id = next_++;
    // Id 0 means "no texture", so it is skipped when the counter wraps round.
    if (!next_) next_ = 1;
    Tex rec;
    rec.tex = t;
    rec.logical = logical;
    rec.kind = kind;
    rec.asset = std::move(asset);
    rec.opaque = opaque;
    // A new texture counts as used now, or it could be taken as idle before its first draw.
    rec.drawn = frame_;
    // These are the real texture pixels, which can be fewer than the picture had when MakeTexture
    // shrank it. They serve for counting freed memory and for rasterising an SVG again after a
    // device reset.
    SDL_QueryTexture(t, nullptr, nullptr, &rec.pxW, &rec.pxH);
    tex_[id] = std::move(rec);
    return id;
}

// Turns a surface into a texture: fills see-through edges if asked, shrinks what is too large,
// notes whether it is opaque and, with `keepAs`, stores the pixels on disk. `s` stays the caller's
// to free, but its pixels may have been turned to another byte order in place. A null `s` gives
// null.
SDL_Texture* SdlRenderer::MakeTexture(SDL_Surface* s, bool bleed, bool* opaque, const std::string* keepAs) {
    if (opaque) *opaque = false;
    if (!s) return nullptr;
    SDL_Surface* use = s;
    SDL_Surface* scaled = nullptr;
    if (bleed) {
        // Only pictures with an alpha channel can have see-through edges.
        if (s->format->Amask || s->format->palette) {
            SDL_Surface* argb = AsArgb(s, &scaled);
            if (argb) {
                BleedEdges(argb);
                use = argb;
            }
        }
    }
    SDL_Surface* shrunk = nullptr;
    if (use->w > maxTexture_ || use->h > maxTexture_) {
        // Larger than the GPU takes: shrink rather than lose the picture.
        float k = std::min(static_cast<float>(maxTexture_) / use->w, static_cast<float>(maxTexture_) / use->h);
        shrunk =
            SDL_CreateRGBSurfaceWithFormat(0, std::max(1, static_cast<int>(use->w * k)),
                                           std::max(1, static_cast<int>(use->h * k)), 32, SDL_PIXELFORMAT_ARGB8888);
        if (shrunk) {
            // Without this the scaled blit would blend onto the empty surface, and the alpha and
            // colours would not come through unchanged.
            SDL_SetSurfaceBlendMode(use, SDL_BLENDMODE_NONE);
            SDL_BlitScaled(use, nullptr, shrunk, nullptr);
            use = shrunk;
        }
    }
    const bool solid = Opaque(use);
    if (opaque) *opaque = solid;
    // Stored after bleeding and shrinking, so what is read back later is ready to upload with no
    // further work.
    if (keepAs && use->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(use))
        pictures_.Store(*keepAs, use->w, use->h, static_cast<const uint32_t*>(use->pixels), use->pitch / 4, solid);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r_, use);
    if (shrunk) SDL_FreeSurface(shrunk);
    // This may be a mere wrapper over `s`'s pixels, so it has to go before the caller frees `s`.
    if (scaled) SDL_FreeSurface(scaled);
    if (!t) {
        log::Line(std::string("render: texture not created: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// Has to come before pictures are first asked for: Asset works out a digest only while the cache
// is enabled, and an entry made earlier stays without one.
void SdlRenderer::SetPictureCache(std::string dir) { pictures_ = PictureCache(std::move(dir)); }

// Makes a texture filled from the disk cache. Null covers a disabled cache, an empty digest, no
// entry and a failed upload alike, and callers then make the pixels themselves.
SDL_Texture* SdlRenderer::CachedTexture(const std::string& digest, int w, int h, bool& opaque) {
    if (!pictures_.enabled() || digest.empty()) return nullptr;
    // The software renderer hands out a texture's own pixels to fill; another
    // keeps no copy of a static texture's, so those go up from a buffer.
    SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888,
                                       software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    bool ok = false;
    if (software_) {
        void* px = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(t, nullptr, &px, &pitch) == 0) {
            // SDL gives the row length in bytes while Load counts in pixels, hence the division by
            // four.
            ok = pictures_.Load(digest, w, h, static_cast<uint32_t*>(px), pitch / 4, opaque);
            SDL_UnlockTexture(t);
        }
    } else {
        std::unique_ptr<uint32_t[]> px(new uint32_t[static_cast<size_t>(w) * h]);
        ok = pictures_.Load(digest, w, h, px.get(), w, opaque) && SDL_UpdateTexture(t, nullptr, px.get(), w * 4) == 0;
    }
    if (!ok) {
        // A failed read may have left the pixels half filled, so the texture is thrown away rather
        // than handed out.
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// Gives a surface the caller must free, or null with SDL's error set so that the caller's log line
// can say why. The pixel size matters for SVGs only, and zeros ask for the natural size.
SDL_Surface* SdlRenderer::LoadAssetSurface(const std::string& asset, bool svg, int pxW, int pxH) {
    // Package pictures ("pkg:<key>/...") come from the package's folder.
    std::string path = AssetFilePath(assetDir_ + "/images", "images", asset);
    if (path.empty()) {
        SDL_SetError("not on the device");
        return nullptr;
    }
    if (!svg) return IMG_Load(path.c_str());
    std::string text;
    if (!ReadFile(path, text)) {
        SDL_SetError("cannot read %s", path.c_str());
        return nullptr;
    }
    SDL_Surface* s = nullptr;
    if (pxW > 0 && pxH > 0) {
        // Declared at the wanted size, the picture comes out of the vector
        // rasteriser exactly that size and needs no scaling when drawn.
        std::string sized = svg::SizedTo(text, pxW, pxH);
        if (!sized.empty()) {
            SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
            s = rw ? IMG_LoadSVG_RW(rw) : nullptr;
            if (rw) SDL_RWclose(rw);
        }
    }
    if (!s) {
        // Used when no size is wanted or the rewritten text did not load. SDL_image keeps the
        // picture's aspect when sizing, so the result may still miss the wanted box, which the
        // stretch below puts right.
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(std::min<size_t>(text.size(), INT32_MAX)));
        if (!rw) return nullptr;
        s = IMG_LoadSizedSVG_RW(rw, pxW, pxH);
        SDL_RWclose(rw);
    }
    if (s && pxW > 0 && pxH > 0 && (s->w != pxW || s->h != pxH)) {
        // A root the rewrite could not read: stretch the raster instead.
        SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, pxW, pxH, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (exact && conv && SDL_SoftStretchLinear(conv, nullptr, exact, nullptr) == 0) {
            SDL_FreeSurface(s);
            s = exact;
            // `exact` has become the result, so it is cleared to keep it from being freed below.
            // If the stretch fails, `s` stays at the size it had.
            exact = nullptr;
        }
        if (exact) SDL_FreeSurface(exact);
        if (conv) SDL_FreeSurface(conv);
    }
    return s;
}

// Looks up what is known of a picture, finding it out at the first request. Missing and refused
// names are remembered as well, so they are logged once and not looked for on disk again.
SdlRenderer::AssetEntry* SdlRenderer::Asset(const std::string& asset) {
    auto it = assets_.find(asset);
    if (it != assets_.end()) return &it->second;
    AssetEntry e;
    e.svg = EndsWithNoCase(asset, ".svg");
    const std::string path = SafeAssetName(asset) ? AssetFilePath(assetDir_ + "/images", "images", asset) : "";
    if (!SafeAssetName(asset)) {
        log::Line("image refused: " + asset);
        e.missing = true;
    } else if (e.svg) {
        // The size the picture declares, read without rasterising it.
        std::string text;
        float w = 0, h = 0;
        if (path.empty() || !ReadFile(path, text)) {
            log::Line("image missing: " + assetDir_ + "/images/" + asset);
            e.missing = true;
        } else {
            if (pictures_.enabled()) e.digest = PictureCache::Digest(text);
            // A fractional size is rounded up so no edge is cut: 99.2 x 50 becomes 100 x 50. If no
            // size can be read, natW stays unset and the decode below supplies it.
            if (svg::NaturalSize(text, w, h))
                e.natW = static_cast<int>(std::ceil(w)), e.natH = static_cast<int>(std::ceil(h));
        }
    }
    if (!e.missing && e.natW <= 0) {
        // A bitmap, or an SVG whose root does not say its size: decode it
        // and keep the natural raster.
        SDL_Surface* s = LoadAssetSurface(asset, e.svg, 0, 0);
        if (!s) {
            log::Line("image missing: " + assetDir_ + "/images/" + asset + " (" + SDL_GetError() + ")");
            e.missing = true;
        } else {
            e.natW = s->w, e.natH = s->h;
            bool opaque = false;
            SDL_Texture* t = MakeTexture(s, true, &opaque);
            // Key 0 stands for the natural size, so a LoadTexture without a hint finds this
            // texture instead of decoding the picture a second time.
            if (t) e.sizes.push_back({0, Add(t, {float(s->w), float(s->h)}, Kind::Asset, asset, opaque)});
            SDL_FreeSurface(s);
        }
    }
    // A picture with a zero side counts as missing, which also protects the divisions by natW and
    // natH in LoadTexture.
    if (e.natW <= 0 || e.natH <= 0) e.missing = true;
    return &assets_.emplace(asset, std::move(e)).first->second;
}

// Finds or makes the texture for one picture at one pixel size. Bitmaps ignore the hint and have a
// single texture under key 0; an SVG gets one for each pixel size it is asked for.
TextureId SdlRenderer::LoadTexture(const std::string& asset, Vec2 hint) {
    AssetEntry& e = *Asset(asset);
    if (e.missing) return 0;
    uint64_t key = 0;
    Vec2 logical{float(e.natW), float(e.natH)};
    int pxW = 0, pxH = 0;
    // With a 200x100 picture and a hint of {0, 50} the width follows as 50 * 200 / 100 = 100. A
    // hint that is not finite is ignored, and the natural size is used.
    if (e.svg && (hint.x > 0 || hint.y > 0) && std::isfinite(hint.x) && std::isfinite(hint.y)) {
        // Exactly the hinted box in output pixels; a missing side follows
        // the picture's aspect.
        logical = {hint.x > 0 ? hint.x : hint.y * e.natW / e.natH, hint.y > 0 ? hint.y : hint.x * e.natH / e.natW};
        const float sx = target_ ? targetW_ / kDesignWidth : box_.scale;
        const float sy = target_ ? targetH_ / kDesignHeight : box_.scale;
        pxW = std::max(1, static_cast<int>(std::lround(logical.x * sx)));
        pxH = std::max(1, static_cast<int>(std::lround(logical.y * sy)));
        // Only the raster shrinks; `logical` keeps the hinted size, so the picture covers the same
        // place on screen, less sharply.
        if (pxW > maxTexture_ || pxH > maxTexture_) {
            const double k = std::min(double(maxTexture_) / pxW, double(maxTexture_) / pxH);
            pxW = std::max(1, static_cast<int>(pxW * k)), pxH = std::max(1, static_cast<int>(pxH * k));
        }
        // Width in the upper half and height in the lower, so two different sizes cannot share a
        // key. After a window resize the same hint gives another key and a new raster, and the old
        // one goes when it has been idle.
        key = (static_cast<uint64_t>(pxW) << 32) | static_cast<uint32_t>(pxH);
    }
    // An id whose texture was let go is no longer in tex_ and falls through to be made again. A
    // stored 0 is a failure remembered, returned without another try.
    for (auto& [k, id] : e.sizes)
        if (k == key && (tex_.count(id) || !id)) return id;
    bool opaque = false;
    // A vector picture at a size it was drawn before, in this run or an
    // earlier one, is read back rather than rasterised.
    const bool keep = e.svg && pxW > 0 && !e.digest.empty();
    SDL_Texture* t = keep ? CachedTexture(e.digest, pxW, pxH, opaque) : nullptr;
    if (!t) {
        SDL_Surface* s = LoadAssetSurface(asset, e.svg, pxW, pxH);
        t = MakeTexture(s, true, &opaque, keep ? &e.digest : nullptr);
        if (s) SDL_FreeSurface(s);
    }
    TextureId id = t ? Add(t, logical, Kind::Asset, asset, opaque) : 0;
    // Replaces a stale id under the same key, so the list holds one entry for each size.
    std::erase_if(e.sizes, [&](auto& p) { return p.first == key; });
    e.sizes.push_back({key, id});
    return id;
}

Vec2 SdlRenderer::PictureSize(const std::string& asset) {
    const AssetEntry& e = *Asset(asset);
    return e.missing ? Vec2{} : Vec2{float(e.natW), float(e.natH)};
}

SDL_Texture* SdlRenderer::Decode(const std::vector<uint8_t>& bytes, bool& opaque, Vec2* size) {
    if (bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), INT32_MAX)));
    if (!rw) return nullptr;
    // The 1 makes SDL_image close `rw`, on failure as well, so it must not be closed again here.
    SDL_Surface* s = IMG_Load_RW(rw, 1);
    if (!s) {
        log::Line(std::string("picture: not a picture (") + std::to_string(bytes.size()) +
                  " bytes): " + SDL_GetError());
        return nullptr;
    }
    // The size before any shrinking to the texture limit, so the logical size does not depend on
    // the graphics card.
    if (size) *size = {float(s->w), float(s->h)};
    SDL_Texture* t = MakeTexture(s, true, &opaque);
    SDL_FreeSurface(s);
    return t;
}

TextureId SdlRenderer::TextureFromBytes(const std::vector<uint8_t>& bytes) {
    bool opaque = false;
    Vec2 logical;
    SDL_Texture* t = Decode(bytes, opaque, &logical);
    if (!t) return 0;
    const TextureId id = Add(t, logical, Kind::Owned, {}, opaque);
    // A copy of the encoded bytes is kept, which lets the decoded texture be dropped when idle and
    // made again by Draw under the same id.
    tex_[id].source = std::make_shared<const std::vector<uint8_t>>(bytes);
    return id;
}

void SdlRenderer::ReleaseTexture(TextureId id) {
    auto it = tex_.find(id);
    // Pictures from the asset folder and shaped text are shared through their
    // caches; only a picture made from downloaded bytes belongs to its caller.
    if (it == tex_.end() || it->second.kind != Kind::Owned) return;
    // A command already recorded this frame with this id does no harm: Prepare no longer finds the
    // texture and the command is skipped.
    if (it->second.tex) SDL_DestroyTexture(it->second.tex);
    tex_.erase(it);
}

Vec2 SdlRenderer::TextureSize(TextureId id) {
    auto it = tex_.find(id);
    return it == tex_.end() ? Vec2{} : it->second.logical;
}

// Rebuilds after the graphics device lost its textures. Text and bakes are dropped, to be made
// again when asked for, while asset pictures are reloaded in place, so ids already held by callers
// stay good.
void SdlRenderer::DeviceReset() {
    log::Line("render: device reset, reloading pictures");
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    Invalidate();
    for (auto& e : textLru_) {
        auto it = tex_.find(e.tt.id);
        if (it != tex_.end()) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            tex_.erase(it);
        }
    }
    textLru_.clear();
    textIndex_.clear();
    textBytes_ = 0;
    for (auto& [key, e] : baked_) {
        auto it = tex_.find(e.id);
        if (it != tex_.end()) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            tex_.erase(it);
        }
    }
    baked_.clear();
    bakedBytes_ = 0;
    for (auto& [id, t] : tex_) {
        if (t.kind == Kind::Owned && t.source && t.tex) {
            // Decoded again from its bytes when next drawn.
            SDL_DestroyTexture(t.tex);
            t.tex = nullptr;
        }
        if (t.kind != Kind::Asset) continue;
        auto a = assets_.find(t.asset);
        bool svg = a != assets_.end() && a->second.svg;
        // An SVG is rasterised again at the pixel size it had, and a bitmap is read at its own
        // size.
        SDL_Surface* s = LoadAssetSurface(t.asset, svg, svg ? t.pxW : 0, svg ? t.pxH : 0);
        bool opaque = false;
        SDL_Texture* nt = MakeTexture(s, true, &opaque);
        if (s) SDL_FreeSurface(s);
        // If the reload fails the old record is left as it was, so the id still has its size.
        if (nt) {
            if (t.tex) SDL_DestroyTexture(t.tex);
            t.tex = nt;
            t.opaque = opaque;
            t.blending = true;
        }
    }
}

// Empties the texture store except for pictures that could not be made again. Asset ids held
// outside go stale; assets_ keeps its sizes and digests, and LoadTexture sees that the ids are
// gone and makes new ones.
void SdlRenderer::LetGo() {
    size_t freed = 0;
    for (auto it = tex_.begin(); it != tex_.end();) {
        Tex& t = it->second;
        if (t.kind == Kind::Owned && !t.source) {
            ++it;  // its caller's, with nothing to make it again from
            continue;
        }
        if (t.tex) freed += static_cast<size_t>(t.pxW) * t.pxH * 4;
        if (t.kind == Kind::Owned) {
            if (t.tex) SDL_DestroyTexture(t.tex);
            t.tex = nullptr;  // decoded again from its bytes when drawn
            ++it;
            continue;
        }
        if (t.tex) SDL_DestroyTexture(t.tex);
        it = tex_.erase(it);
    }
    // Their textures went in the loop above, which walks the whole of tex_, so here the tables and
    // counters are just emptied.
    baked_.clear();
    bakedBytes_ = 0;
    asked_.clear();
    textLru_.clear();
    textIndex_.clear();
    textBytes_ = 0;
    probes_.clear();
    log::Line("render: scene left, " + std::to_string(freed >> 10) + " KiB of pictures let go");
}

// Keeps what carries the stamp of the last frame and frees other asset pictures, bakes and labels
// at once, without the wait of LetIdleGo. It relies on frame_ still being the number of the frame
// just drawn, so it belongs between End and the next Begin. Pictures made from downloaded bytes
// are left alone.
void SdlRenderer::Trim() {
    size_t freed = 0;
    for (auto it = tex_.begin(); it != tex_.end();) {
        Tex& t = it->second;
        if (t.kind == Kind::Asset && t.drawn != frame_) {
            freed += static_cast<size_t>(t.pxW) * t.pxH * 4;
            if (t.tex) SDL_DestroyTexture(t.tex);
            it = tex_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = baked_.begin(); it != baked_.end();) {
        if (it->second.frame == frame_) {
            ++it;
            continue;
        }
        auto t = tex_.find(it->second.id);
        if (t != tex_.end()) {
            if (t->second.tex) SDL_DestroyTexture(t->second.tex);
            tex_.erase(t);
        }
        freed += it->second.bytes;
        bakedBytes_ -= it->second.bytes;
        it = baked_.erase(it);
    }
    // Text moves what it uses to the front, so once the last entry carries this frame's stamp
    // those before it do too, and the walk can stop.
    while (!textLru_.empty() && textLru_.back().frame != frame_) {
        TextEntry& old = textLru_.back();
        auto t = tex_.find(old.tt.id);
        if (t != tex_.end()) {
            if (t->second.tex) SDL_DestroyTexture(t->second.tex);
            tex_.erase(t);
        }
        freed += old.bytes;
        textBytes_ -= old.bytes;
        textIndex_.erase(old.key);
        textLru_.pop_back();
    }
    if (freed)
        log::Line("render: " + std::to_string(freed >> 10) + " KiB of pictures the new scene did not draw let go");
#ifdef __GLIBC__
    // What the old scene freed in small blocks goes back to the system too.
    malloc_trim(0);
#endif
}

// ---------------------------------------------------------------- shapes

BakedShape SdlRenderer::Bake(const Vertex* v, int nv, const int* idx, int ni, uint64_t owner) {
    // Without a target there is no settled pixel grid to bake for; id 0 tells the caller to draw
    // the triangles itself.
    if (!v || !idx || nv <= 0 || ni < 3 || !target_) return {};
    for (int i = 0; i < ni; ++i)
        if (idx[i] < 0 || idx[i] >= nv) return {};
    // Baked in output pixels from a whole-pixel corner, so the triangles
    // cover the same pixels as when drawn in place.
    const float sx = targetW_ / kDesignWidth, sy = targetH_ / kDesignHeight;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < nv; ++i) {
        const float px = v[i].pos.x * sx, py = v[i].pos.y * sy;
        if (!std::isfinite(px) || !std::isfinite(py)) return {};
        x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
    }
    // The extra pixel on the right and bottom leaves a clear border for filtering: a shape from
    // 10.3 to 50.6 gets 10 to 52, 42 pixels wide.
    x0 = std::floor(x0), y0 = std::floor(y0), x1 = std::ceil(x1) + 1, y1 = std::ceil(y1) + 1;
    const int w = static_cast<int>(x1 - x0), h = static_cast<int>(y1 - y0);
    if (w <= 0 || h <= 0 || w > maxTexture_ || h > maxTexture_ || static_cast<size_t>(w) * h * 4 > kBakedBytes / 4)
        return {};
    // Vertices are taken relative to the shape's own corner, so a panel moved by whole output
    // pixels can give the same numbers and reuse its texture.
    bakeScratch_.clear();
    for (int i = 0; i < nv; ++i)
        bakeScratch_.push_back(
            SDL_Vertex{{v[i].pos.x * sx - x0, v[i].pos.y * sy - y0},
                       {Channel(v[i].color.r), Channel(v[i].color.g), Channel(v[i].color.b), Channel(v[i].color.a)},
                       {0, 0}});
    // Size, vertices and indices make the key; the position on screen does not. That is why the
    // rectangle in `at` is worked out anew for each call and returned even when the texture is an
    // old one.
    uint64_t key = 0xcbf29ce484222325ull ^ (static_cast<uint64_t>(w) << 32 | static_cast<uint32_t>(h));
    key = HashWords(key, bakeScratch_.data(), bakeScratch_.size() * sizeof(SDL_Vertex));
    key = HashWords(key, idx, static_cast<size_t>(ni) * sizeof(int));
    const BakedShape at{0, x0 / sx, y0 / sy, x1 / sx, y1 / sy};
    // A shape its owner asked for last time too holds still and is worth
    // keeping on disk; one that changes every frame (a panel growing open)
    // is not written out frame after frame.
    bool still = true;
    // Compares with the key this owner asked for last and then records the new one. Owner 0 has no
    // memory and counts as holding still.
    if (owner) {
        Asked& a = asked_[owner];
        still = a.key == key;
        a = {key, frame_};
    }
    auto found = baked_.find(key);
    if (found != baked_.end()) {
        BakeEntry& e = found->second;
        e.frame = frame_;
        // A digest still in the entry means the shape was baked while it was changing and is not
        // on disk yet. Now that it holds still it is written, once, as Keep clears the digest.
        if (still && !e.digest.empty()) Keep(e, w, h);
        return {e.id, at.x0, at.y0, at.x1, at.y1};
    }
    // Baked by an earlier run: the same triangles give the same pixels with
    // the same rasteriser, so its version is part of the name.
    std::string digest;
    if (pictures_.enabled()) {
        SDL_version sdl;
        SDL_GetVersion(&sdl);
        std::string blob = "bake " + std::to_string(sdl.major) + "." + std::to_string(sdl.minor) + "." +
                           std::to_string(sdl.patch) + (software_ ? " software " : " ") + std::to_string(w) + "x" +
                           std::to_string(h) + " ";
        blob.append(reinterpret_cast<const char*>(bakeScratch_.data()), bakeScratch_.size() * sizeof(SDL_Vertex));
        blob.append(reinterpret_cast<const char*>(idx), static_cast<size_t>(ni) * sizeof(int));
        digest = PictureCache::Digest(blob);
        bool opaque = false;
        // Already on disk, so the entry gets an empty digest and is not stored a second time.
        if (SDL_Texture* t = CachedTexture(digest, w, h, opaque)) return AddBaked(key, t, w, h, at, {});
    }
    // The digest goes along only for a shape holding still, which is then stored during the bake.
    // Otherwise AddBaked below keeps it in the entry for a later Keep.
    SDL_Texture* t = software_ ? BakeSoftware(nv, idx, ni, w, h, still ? &digest : nullptr)
                               : BakeOnTarget(nv, idx, ni, w, h, still ? &digest : nullptr);
    if (!t) return {};
    return AddBaked(key, t, w, h, at, still ? std::string() : std::move(digest));
}

namespace {

// Blended onto clear pixels the way it would be onto the frame, then divided
// by its alpha: one blend of the picture later gives what blending each
// triangle in place gave.
void Unpremultiply(uint32_t* px, int w, int h, int stride) {
    for (int y = 0; y < h; ++y) {
        uint32_t* row = px + static_cast<size_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x], a = p >> 24;
            // Zero cannot be divided by, and at full alpha the division would change nothing.
            if (a == 0 || a == 255) continue;
            // White at alpha 128 was blended onto clear black as 128, and (128 * 255 + 64) / 128
            // brings back 255. The cap is for rounding: a channel of 129 at alpha 128 would come
            // out as 257.
            auto un = [&](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
            row[x] = (a << 24) | (un((p >> 16) & 0xff) << 16) | (un((p >> 8) & 0xff) << 8) | un(p & 0xff);
        }
    }
}

}  // namespace

// Bakes by locking a new texture and letting a second renderer draw into its memory. The vertices
// come from bakeScratch_, which Bake has just filled, so the two must be called as a pair.
SDL_Texture* SdlRenderer::BakeSoftware(int nv, const int* idx, int ni, int w, int h, const std::string* keepAs) {
    // Drawn straight into the texture's own pixels by a software renderer of
    // its own: the same rasteriser the frame uses, and no canvas to read back.
    SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!t) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    bool ok = SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0;
    SDL_Surface* view =
        ok ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    SDL_Renderer* soft = view ? SDL_CreateSoftwareRenderer(view) : nullptr;
    ok = soft != nullptr;
    if (ok) {
        // Locked pixels hold no defined content, and the blending below needs clear ones to start
        // from.
        SDL_FillRect(view, nullptr, 0);
        SDL_SetRenderDrawBlendMode(soft, SDL_BLENDMODE_BLEND);
        ok = SDL_RenderGeometry(soft, nullptr, bakeScratch_.data(), nv, idx, ni) == 0;
        // SDL may queue drawing, and the pixels are read straight after, so the queue has to be
        // finished first.
        SDL_RenderFlush(soft);
        SDL_DestroyRenderer(soft);
    }
    if (ok) {
        Unpremultiply(static_cast<uint32_t*>(pixels), w, h, pitch / 4);
        // Comes after the division by alpha, so the colours spread outwards are the shape's real
        // ones and not darkened ones.
        BleedEdges(view);
        if (keepAs && !keepAs->empty())
            pictures_.Store(*keepAs, w, h, static_cast<const uint32_t*>(pixels), pitch / 4, false);
    }
    // The view looks into the locked memory, so it is freed before the unlock ends that memory's
    // use.
    if (view) SDL_FreeSurface(view);
    if (pixels) SDL_UnlockTexture(t);
    if (!ok) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// Bakes on other renderers: draws onto a passing canvas, reads the pixels back to divide them by
// alpha, and uploads the result as an ordinary texture. The canvas lives only for this call.
SDL_Texture* SdlRenderer::BakeOnTarget(int nv, const int* idx, int ni, int w, int h, const std::string* keepAs) {
    SDL_Texture* canvas = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = canvas && px;
    if (ok) {
        // Bake can be called in the middle of a frame, so the target in use is noted and bound
        // again afterwards, with its scale restored by BindTarget.
        SDL_Texture* bound = SDL_GetRenderTarget(r_);
        SDL_SetRenderTarget(r_, canvas);
        // The vertices in bakeScratch_ are already in output pixels, and a scale would enlarge
        // them twice.
        SDL_RenderSetScale(r_, 1, 1);
        SDL_RenderSetClipRect(r_, nullptr);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
        SDL_RenderClear(r_);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r_, nullptr, bakeScratch_.data(), nv, idx, ni);
        // Must happen while the canvas is still bound, since SDL reads from the current target.
        ok = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, px->pixels, px->pitch) == 0;
        SDL_SetRenderTarget(r_, bound);
        if (bound) BindTarget();
    }
    if (canvas) SDL_DestroyTexture(canvas);
    SDL_Texture* t = nullptr;
    if (ok) {
        Unpremultiply(static_cast<uint32_t*>(px->pixels), w, h, px->pitch / 4);
        t = MakeTexture(px, true, nullptr, keepAs && !keepAs->empty() ? keepAs : nullptr);
    }
    if (px) SDL_FreeSurface(px);
    return t;
}

void SdlRenderer::Keep(BakeEntry& e, int w, int h) {
    // Only the software renderer's bakes can be read back from their texture.
    auto it = tex_.find(e.id);
    void* pixels = nullptr;
    int pitch = 0;
    if (software_ && it != tex_.end() && it->second.tex &&
        SDL_LockTexture(it->second.tex, nullptr, &pixels, &pitch) == 0) {
        pictures_.Store(e.digest, w, h, static_cast<const uint32_t*>(pixels), pitch / 4, false);
        SDL_UnlockTexture(it->second.tex);
    }
    // Cleared whether or not the store was possible, so a renderer that cannot read its textures
    // back does not try again each frame.
    e.digest.clear();
}

BakedShape SdlRenderer::AddBaked(uint64_t key, SDL_Texture* t, int w, int h, const BakedShape& at, std::string unkept) {
    BakeEntry e;
    e.id = Add(t, {at.x1 - at.x0, at.y1 - at.y0}, Kind::Baked);
    e.bytes = static_cast<size_t>(w) * h * 4;
    e.frame = e.made = frame_;
    e.digest = std::move(unkept);
    bakedBytes_ += e.bytes;
    // Taken before the entry is moved into the table. EvictBaked spares entries stamped with this
    // frame, so the id is still good when it is returned.
    const TextureId id = e.id;
    baked_.emplace(key, std::move(e));
    EvictBaked();
    return {id, at.x0, at.y0, at.x1, at.y1};
}

// Frees the texture and its record and nothing more; the caller removes its own table entry and
// corrects its byte count.
void SdlRenderer::DropTexture(TextureId id) {
    auto t = tex_.find(id);
    if (t == tex_.end()) return;
    if (t->second.tex) SDL_DestroyTexture(t->second.tex);
    tex_.erase(t);
}

// Runs at the end of a frame. One-frame bakes and unused text measurements go at once; the wider
// search for idle things follows in one frame out of ten.
void SdlRenderer::LetIdleGo() {
    if (!probes_.empty()) DropProbes();
    // A bake drawn only by the frame that made it (its shape moved on at
    // once) goes as soon as the next frame passes it by.
    if (frame_ > 1) {
        for (auto it = baked_.begin(); it != baked_.end();) {
            const BakeEntry& e = it->second;
            // A bake made in frame 41 and not asked for again in 42 goes at the end of 42. One
            // asked for in 42 has that stamp and from then on lives by the idle rule below.
            if (e.made == frame_ - 1 && e.frame == frame_ - 1) {
                DropTexture(e.id);
                bakedBytes_ -= e.bytes;
                it = baked_.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (frame_ % kAgeEvery) return;
    // Both are unsigned, so the subtraction is guarded. In the first frames the bound is 0, and
    // nothing counts as idle.
    const uint64_t before = frame_ > kIdleFrames ? frame_ - kIdleFrames : 0;
    size_t freed = 0;
    for (auto it = baked_.begin(); it != baked_.end();) {
        if (it->second.frame < before) {
            freed += it->second.bytes;
            DropTexture(it->second.id);
            bakedBytes_ -= it->second.bytes;
            it = baked_.erase(it);
        } else {
            ++it;
        }
    }
    // Owners that stopped asking are forgotten, so asked_ does not grow with nodes that are gone.
    std::erase_if(asked_, [&](const auto& a) { return a.second.frame < before; });
    // Pictures from the asset folder are made again when next drawn, those
    // from downloaded bytes decoded again.
    for (auto it = tex_.begin(); it != tex_.end();) {
        Tex& t = it->second;
        if (t.kind == Kind::Asset && t.drawn < before) {
            if (t.tex) freed += static_cast<size_t>(t.pxW) * t.pxH * 4;
            if (t.tex) SDL_DestroyTexture(t.tex);
            it = tex_.erase(it);
            continue;
        }
        if (t.kind == Kind::Owned && t.source && t.tex && t.drawn < before) {
            freed += static_cast<size_t>(t.pxW) * t.pxH * 4;
            SDL_DestroyTexture(t.tex);
            // The record and its id stay, because the caller still holds the id; Draw decodes the
            // bytes again.
            t.tex = nullptr;
        }
        ++it;
    }
    // Labels of a closed pop-up; the least recently drawn are last.
    while (!textLru_.empty() && textLru_.back().frame < before) {
        TextEntry& old = textLru_.back();
        freed += old.bytes;
        DropTexture(old.tt.id);
        textBytes_ -= old.bytes;
        textIndex_.erase(old.key);
        textLru_.pop_back();
    }
    // A closed pop-up's pictures leave holes in the heap that the allocator
    // keeps unless asked to hand them back.
    trimOwed_ += freed;
    // What was freed adds up over several looks, so many small pictures reach the limit as one
    // large one would.
    if (trimOwed_ >= kTrimBytes && frame_ >= lastTrim_ + kTrimFrames) {
#ifdef __GLIBC__
        malloc_trim(0);
#endif
        trimOwed_ = 0;
        lastTrim_ = frame_;
    }
}

void SdlRenderer::EvictBaked() {
    // Eviction starts above 24 MiB or at 4096 shapes and goes on to 18 MiB and under 3072, so the
    // next few bakes do not set it off again. If the shapes drawn in this frame alone exceed the
    // limit, they stay.
    if (bakedBytes_ <= kBakedBytes && baked_.size() < 4096) return;
    // Oldest first, never one drawn this frame.
    std::vector<std::pair<uint64_t, uint64_t>> byAge;
    for (auto& [key, e] : baked_)
        if (e.frame != frame_) byAge.push_back({e.frame, key});
    std::sort(byAge.begin(), byAge.end());
    for (auto& [frame, key] : byAge) {
        if (bakedBytes_ <= kBakedBytes * 3 / 4 && baked_.size() < 3072) break;
        auto it = baked_.find(key);
        auto t = tex_.find(it->second.id);
        if (t != tex_.end()) {
            if (t->second.tex) SDL_DestroyTexture(t->second.tex);
            tex_.erase(t);
        }
        bakedBytes_ -= it->second.bytes;
        baked_.erase(it);
    }
}

// ---------------------------------------------------------------- text

size_t SdlRenderer::TextKeyHash::operator()(const TextKeyView& k) const {
    size_t h = std::hash<std::string_view>{}(k.text);
    auto mix = [&](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<float>{}(k.size));
    mix(std::hash<float>{}(k.wrap));
    // Doubling leaves the lowest bit free for the weight: a scale of 1.5 gives 3000 regular and
    // 3001 bold. Bold and regular text can therefore share no value here.
    mix(static_cast<size_t>(k.scaleMilli) * 2 + (k.bold ? 1 : 0));
    return h;
}

// Opens the font for one script and weight at the first request, looking in the asset folder
// before the system's. `tried` is set before the search, so a missing font is searched for and
// logged once.
TTF_Font* SdlRenderer::Slot(text::Script script, bool bold) {
    FontSlot& f = fonts_[static_cast<int>(script) * 2 + (bold ? 1 : 0)];
    if (f.tried) return f.font;
    f.tried = true;
    const std::string family = FontFamily(script);
    const int openSize = 24;
    for (const std::string& dir : {assetDir_ + "/fonts/", std::string(kSystemFonts)}) {
        f.font = TTF_OpenFont((dir + family + (bold ? "-Bold.ttf" : "-Regular.ttf")).c_str(), openSize);
        if (f.font) break;
    }
    if (!f.font && bold) {
        // No bold face: the regular one emboldened.
        for (const std::string& dir : {assetDir_ + "/fonts/", std::string(kSystemFonts)}) {
            f.font = TTF_OpenFont((dir + family + "-Regular.ttf").c_str(), openSize);
            if (f.font) break;
        }
        if (f.font) {
            TTF_SetFontStyle(f.font, TTF_STYLE_BOLD);
            f.fakeBold = true;
        }
    }
    if (!f.font) {
        log::Line("font missing: " + assetDir_ + "/fonts/" + family + (bold ? "-Bold.ttf" : "-Regular.ttf"));
        return nullptr;
    }
    // Remembers the size the font was opened at; Font changes both together when another one is
    // wanted.
    f.size = openSize;
    TTF_SetFontHinting(f.font, TTF_HINTING_LIGHT);
    TTF_SetFontScriptName(f.font, text::ScriptTag(script));
    return f.font;
}

// Gives the font at `px` pixels, falling back to the Latin one. Each slot has one font object that
// is resized in place, so the size holds just until the next call for that slot.
TTF_Font* SdlRenderer::Font(text::Script script, bool bold, int px) {
    TTF_Font* font = Slot(script, bold);
    text::Script used = script;
    if (!font && script != text::Script::Latin) {
        font = Slot(text::Script::Latin, bold);
        used = text::Script::Latin;
    }
    if (!font) return nullptr;
    // The slot of the font really used, which after the fallback is the Latin one; writing the
    // size to the slot asked for would leave the two out of step.
    FontSlot& f = fonts_[static_cast<int>(used) * 2 + (bold ? 1 : 0)];
    // Resizing makes SDL_ttf drop its cached glyphs, so it is done only when the size differs.
    if (f.size != px) {
        TTF_SetFontSize(font, px);
        f.size = px;
    }
    return font;
}

bool SdlRenderer::Covers(text::Script script, bool bold, char32_t cp) {
    if (script == text::Script::Latin) return true;  // the last resort draws a box if it must
    // Asks Slot rather than Font, so that looking for a glyph does not resize a font in use.
    TTF_Font* f = Slot(script, bold);
    return f && TTF_GlyphIsProvided32(f, cp);
}

// Gives the width ShapeText will produce for this text. Runs are split, and fonts, script and
// direction set, the same way in both; if they drift apart, wrapped lines no longer fit their
// width.
float SdlRenderer::MeasureLine(std::string_view line, bool rtl, bool bold, int px) {
    auto covers = [&](text::Script s, char32_t c) { return Covers(s, bold, c); };
    text::Line l = text::LayoutInParagraph(line, rtl, covers);
    float w = 0;
    std::string piece;
    for (const auto& run : l.runs) {
        TTF_Font* f = Font(run.script, bold, px);
        if (!f) continue;
        // SDL_ttf wants a string ending in NUL, which a view into the middle of a line does not
        // have.
        piece.assign(line.substr(run.begin, run.end - run.begin));
        TTF_SetFontScriptName(f, text::ScriptTag(run.script));
        // Runs share font objects, so a direction left from the run before would shape this one
        // the wrong way round.
        TTF_SetFontDirection(f, run.rtl() ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        int rw = 0, rh = 0;
        if (TTF_SizeUTF8(f, piece.c_str(), &rw, &rh) == 0) w += rw;
    }
    return w;
}

// Works in three stages: cuts the text into paragraphs and wrapped lines, renders the runs of each
// line to surfaces of their own, then places them in one block. The surface belongs to the caller;
// it is null without a Latin font, whose metrics set the line height.
SDL_Surface* SdlRenderer::ShapeText(const std::string& utf8, const TextStyle& style, int px) {
    TTF_Font* latin = Font(text::Script::Latin, style.bold, px);
    if (!latin) {
        if (!warnedNoFont_) log::Line("text: no font, labels stay blank");
        warnedNoFont_ = true;
        return nullptr;
    }
    // Control characters other than line breaks have no glyphs.
    std::string clean = text::Sanitize(utf8);
    std::string s;
    s.reserve(clean.size());
    for (char c : clean) {
        if (c == '\t') c = ' ';
        // Dropping the carriage return makes "\r\n" a single line break.
        if (c == '\r' || (static_cast<unsigned char>(c) < 0x20 && c != '\n')) continue;
        s += c;
    }

    struct Placed {
        SDL_Surface* surf;
        int x, top;
    };
    struct LineOut {
        std::vector<Placed> runs;
        int width = 0, ascent = 0, descent = 0;
        bool rtl = false;
    };
    std::vector<LineOut> lines;
    auto covers = [&](text::Script sc, char32_t c) { return Covers(sc, style.bold, c); };
    // SDL_ttf gives the descent as a negative number; here both count as distances from the
    // baseline.
    const int latinAscent = TTF_FontAscent(latin), latinDescent = -TTF_FontDescent(latin);
    const float wrapPx = style.wrapWidth * box_.scale;

    size_t pStart = 0;
    // Equality is let in so that an empty last line counts: "a\n" gives the paragraphs "a" and "",
    // and empty input still gives one line.
    while (pStart <= s.size()) {
        size_t pEnd = s.find('\n', pStart);
        if (pEnd == std::string::npos) pEnd = s.size();
        std::string_view para(s.data() + pStart, pEnd - pStart);
        bool rtl = text::IsRtl(para);
        std::vector<std::pair<size_t, size_t>> ranges;
        if (wrapPx > 0 && !para.empty()) {
            ranges = text::Wrap(para, wrapPx, [&](size_t b, size_t e) {
                return MeasureLine(para.substr(b, e - b), rtl, style.bold, px);
            });
        } else {
            ranges.push_back({0, para.size()});
        }
        for (auto [b, e] : ranges) {
            std::string_view text = para.substr(b, e - b);
            text::Line layout = text::LayoutInParagraph(text, rtl, covers);
            LineOut out;
            out.rtl = rtl;
            int ascent = latinAscent, descent = latinDescent;
            struct Shaped {
                SDL_Surface* surf;
                int baseline;  // from the surface's top
            };
            std::vector<Shaped> shaped;
            std::string piece;
            // Walks the runs in display order, left to right, so adding up widths below puts
            // right-to-left runs in place.
            for (int vi : layout.visual) {
                const text::Run& run = layout.runs[vi];
                TTF_Font* f = Font(run.script, style.bold, px);
                if (!f) continue;
                piece.assign(text.substr(run.begin, run.end - run.begin));
                TTF_SetFontScriptName(f, text::ScriptTag(run.script));
                TTF_SetFontDirection(f, run.rtl() ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
                SDL_Surface* rs = TTF_RenderUTF8_Blended(f, piece.c_str(), SDL_Color{255, 255, 255, 255});
                if (!rs) continue;
                if (rs->format->format != SDL_PIXELFORMAT_ARGB8888) {
                    SDL_Surface* conv = SDL_ConvertSurfaceFormat(rs, SDL_PIXELFORMAT_ARGB8888, 0);
                    SDL_FreeSurface(rs);
                    if (!conv) continue;
                    rs = conv;
                }
                // Fonts of other scripts carry much taller line metrics than
                // Noto Sans (the Arabic one half as much again), which would
                // make those labels shrink in their boxes. The line keeps the
                // Latin font's height and grows only where ink goes beyond it.
                int base = TTF_FontAscent(f) + std::max(0, rs->h - TTF_FontHeight(f));
                int inkTop = rs->h, inkBottom = 0;
                InkRows(rs, inkTop, inkBottom);
                shaped.push_back({rs, base});
                if (inkBottom > inkTop) {
                    // With a baseline at 30 and ink starting in row 2, the ink rises 28 above the
                    // baseline; a Latin ascent of 26 then grows to 28. A run without ink leaves
                    // the line's height alone.
                    ascent = std::max(ascent, base - inkTop);
                    descent = std::max(descent, inkBottom - base);
                }
            }
            int x = 0;
            for (auto& sh : shaped) {
                // Puts the run's baseline on the line's. With an ascent of 28 and a baseline at 30
                // the top is -2, and the two blank rows above are cut off by CompositeAlpha.
                out.runs.push_back({sh.surf, x, ascent - sh.baseline});
                x += sh.surf->w;
            }
            out.width = x;
            out.ascent = ascent;
            out.descent = descent;
            lines.push_back(std::move(out));
        }
        if (pEnd == s.size()) break;
        pStart = pEnd + 1;
    }

    // One line pitch and baseline for the whole block keeps wrapped lines
    // evenly spaced.
    int width = 1, maxAscent = 0, maxDescent = 0;
    // Width starts at one pixel because a label with nothing to show still needs a surface of some
    // size.
    for (auto& l : lines) {
        width = std::max(width, l.width);
        maxAscent = std::max(maxAscent, l.ascent);
        maxDescent = std::max(maxDescent, l.descent);
    }
    const int pitch = std::max(1, maxAscent + maxDescent);
    const int height = pitch * static_cast<int>(std::max<size_t>(1, lines.size()));
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (dst) {
        // Clear white rather than clear black, so the edges fade into white under filtering. That
        // is why Text can call MakeTexture without bleeding.
        SDL_FillRect(dst, nullptr, 0x00ffffffu);
        int y = 0;
        for (auto& l : lines) {
            // Right-to-left paragraphs hang from the right edge of the block.
            int x0 = l.rtl ? width - l.width : 0;
            // Moves a line with a smaller ascent down so that baselines keep the same distance: 28
            // for the block and 26 for the line gives 2.
            int y0 = y + maxAscent - l.ascent;
            for (auto& p : l.runs) CompositeAlpha(dst, p.surf, x0 + p.x, y0 + p.top);
            y += pitch;
        }
    }
    // Outside the check on `dst`, so the runs are freed even when the block could not be made.
    for (auto& l : lines)
        for (auto& p : l.runs) SDL_FreeSurface(p.surf);
    return dst;
}

void SdlRenderer::EvictText() {
    while (!textLru_.empty() && (textLru_.size() > kTextEntries || textBytes_ > kTextBytes)) {
        TextEntry& old = textLru_.back();
        // The entries in front are at least as recent, so there is nothing older left to take, and
        // the cache may stay over its limits until a later call.
        if (old.frame == frame_) break;  // drawn this frame: keep until the frame is over
        auto it = tex_.find(old.tt.id);
        if (it != tex_.end()) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            tex_.erase(it);
        }
        textBytes_ -= old.bytes;
        textIndex_.erase(old.key);
        textLru_.pop_back();
    }
}

// Measures by making the label in full through Text, so the size is exactly the one it will be
// drawn at. A label found in the cache is not stamped, so measuring alone does not keep it alive.
Vec2 SdlRenderer::MeasureText(const std::string& utf8, const TextStyle& style) {
    const int scaleMilli = static_cast<int>(std::lround(box_.scale * 1000));
    TextKeyView view{utf8, style.size, std::max(0.f, style.wrapWidth), scaleMilli, style.bold};
    auto found = textIndex_.find(view);
    if (found != textIndex_.end()) return found->second->tt.size;
    const TextTexture tt = Text(utf8, style);
    found = textIndex_.find(view);
    if (found != textIndex_.end()) {
        // Marks the label as merely tried. Text clears the mark when the label is asked for, and
        // LetIdleGo drops those still marked at the end of the frame.
        found->second->probe = true;
        probes_.push_back(found->second->key);
    }
    return tt.size;
}

void SdlRenderer::DropProbes() {
    // Sizes a label was tried at and not drawn at.
    for (const TextKey& k : probes_) {
        auto it = textIndex_.find(k);
        // The label may have been evicted since, or claimed by Text, and in either case there is
        // nothing to drop.
        if (it == textIndex_.end() || !it->second->probe) continue;
        // Copied first, because erasing from the index destroys the iterator stored in it, which
        // is needed for the list afterwards.
        auto entry = it->second;
        DropTexture(entry->tt.id);
        textBytes_ -= entry->bytes;
        textIndex_.erase(it);
        textLru_.erase(entry);
    }
    probes_.clear();
}

TextTexture SdlRenderer::Text(const std::string& utf8, const TextStyle& style) {
    // Written as "not greater than zero" so that a size that is not a number is caught too.
    if (utf8.empty() || !(style.size > 0) || !std::isfinite(style.size) || !std::isfinite(style.wrapWidth)) return {};
    // The scale is part of the key, so after a window resize labels are shaped anew at the right
    // size and the old ones age out. MeasureText has to build its key the same way, or it would
    // not find what Text stored.
    const int scaleMilli = static_cast<int>(std::lround(box_.scale * 1000));
    TextKeyView view{utf8, style.size, std::max(0.f, style.wrapWidth), scaleMilli, style.bold};
    auto found = textIndex_.find(view);
    if (found != textIndex_.end()) {
        auto entry = found->second;
        entry->frame = frame_;
        entry->probe = false;
        // Splicing moves the entry without copying it, so the iterators held in textIndex_ stay
        // good.
        if (entry != textLru_.begin()) textLru_.splice(textLru_.begin(), textLru_, entry);
        return entry->tt;
    }
    const int px = std::clamp(static_cast<int>(std::lround(style.size * box_.scale)), 1, 512);
    TextStyle st = style;
    st.wrapWidth = view.wrap;
    SDL_Surface* surf = ShapeText(utf8, st, px);
    TextTexture tt;
    size_t bytes = 0;
    if (surf) {
        SDL_Texture* t = MakeTexture(surf, false);
        if (t) {
            // Back to logical units: a surface 300 pixels wide at scale 1.5 counts as 200, so the
            // label takes the same room at any window size.
            tt.size = {surf->w / box_.scale, surf->h / box_.scale};
            tt.id = Add(t, tt.size, Kind::Text);
            bytes = static_cast<size_t>(surf->w) * surf->h * 4;
        }
        SDL_FreeSurface(surf);
    }
    // Failures are cached too, so a label that cannot be drawn costs nothing
    // the next frame.
    textLru_.push_front(TextEntry{TextKey{utf8, style.size, view.wrap, scaleMilli, style.bold}, tt, bytes, frame_});
    textIndex_.emplace(textLru_.front().key, textLru_.begin());
    textBytes_ += bytes;
    // Comes after the insertion; the new entry carries this frame's stamp and so cannot be evicted
    // itself.
    EvictText();
    return tt;
}

}  // namespace tv
