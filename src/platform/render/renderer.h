#pragma once
// The drawing seam between the scene graph and a graphics backend.
//
// The core turns every visible node into textured triangles in logical
// coordinates (1280x720, y down); a backend only manages textures, shapes
// text into textures, draws triangles and takes screenshots. Backends: SDL2
// (window or headless software renderer) and a null renderer for tests.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

namespace tv {

inline constexpr float kDesignWidth = 1280.f;
inline constexpr float kDesignHeight = 720.f;

using TextureId = uint32_t;  // 0 = no texture: vertices draw in their colour

struct Vertex {
    Vec2 pos;
    Color color;
    Vec2 uv;
};

struct TextStyle {
    float size = 24;  // logical pixels
    bool bold = false;
    float wrapWidth = 0;  // logical pixels; 0 = one line
    bool operator==(const TextStyle&) const = default;
};

struct TextTexture {
    TextureId id = 0;
    Vec2 size;  // logical pixels of the shaped text
};

// Triangles drawn once into a texture, to be drawn as one quad over `x0..x1`,
// `y0..y1` (logical pixels). id 0: the backend does not bake.
struct BakedShape {
    TextureId id = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// What the last frame cost a backend that keeps the frame on screen and
// redraws only what changed: its draw commands and the share of the screen
// it drew again (0 when the frame equalled the one shown).
struct FrameStats {
    int commands = 0;
    float redrawn = 1;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // A picture from the asset folder, e.g. "lobby/background.svg". A vector
    // picture given `sizeHint` (logical pixels) is rasterised to fill exactly
    // that box, so it is drawn without scaling; its TextureSize is then the
    // hint. 0 when missing. The texture may be let go once it is no longer
    // drawn (TextureSize turns zero): ask again.
    virtual TextureId LoadTexture(const std::string& asset, Vec2 sizeHint = {}) = 0;
    // A picture's own size in logical pixels, without rasterising it; zero
    // when missing.
    virtual Vec2 PictureSize(const std::string& asset) = 0;
    // A picture decoded from downloaded bytes (PNG, JPEG). 0 when not a picture.
    virtual TextureId TextureFromBytes(const std::vector<uint8_t>& bytes) = 0;
    virtual void ReleaseTexture(TextureId id) = 0;
    // Size of the texture in logical pixels (the picture's own size).
    virtual Vec2 TextureSize(TextureId id) = 0;
    // Shaped text drawn white so vertex colours tint it; cached by the backend.
    // Mixed scripts are split into runs, right-to-left runs are reordered.
    virtual TextTexture Text(const std::string& utf8, const TextStyle& style) = 0;
    // The size Text would give, for trying sizes: what is measured and not
    // asked for with Text by the end of the frame is not kept.
    virtual Vec2 MeasureText(const std::string& utf8, const TextStyle& style) { return Text(utf8, style).size; }
    // Untextured triangles in screen coordinates (a rounded panel, a circle,
    // a gradient) drawn once into a texture kept while it is drawn: a software
    // rasteriser then copies one quad instead of filling many triangles every
    // frame. Colours are drawn as given; the quad's vertex alpha fades it.
    // `owner` names what draws the shape (a node): a shape that changes from
    // one frame to the next (a panel growing open) is then not kept between
    // runs until it holds still. 0: kept at once.
    virtual BakedShape Bake(const Vertex* v, int nv, const int* idx, int ni, uint64_t owner = 0) {
        (void)v, (void)nv, (void)idx, (void)ni, (void)owner;
        return {};
    }
    virtual void Begin(Color clear) = 0;
    virtual void Draw(TextureId tex, const Vertex* v, int nv, const int* idx, int ni) = 0;
    // Clip later draws to an axis-aligned logical rectangle; nullptr clears.
    virtual void Clip(const float* xywh) = 0;
    virtual void End() = 0;
    virtual bool Screenshot(const std::string& pngPath) = 0;
    virtual FrameStats LastFrame() const { return {}; }
    // Lets go of every picture, text and shape (a new scene is about to be
    // drawn, so the old one's and the new one's are never held at once);
    // they are made again when next drawn.
    virtual void LetGo() {}
    // Lets go of the pictures, text and shapes the last frame did not draw
    // (after a scene change); they are made again when next drawn.
    virtual void Trim() {}
    // The next frame is drawn in full, nothing taken from what was drawn before.
    virtual void Invalidate() {}
};

// Draws nothing; text sizes are estimated. For logic tests.
class NullRenderer : public Renderer {
public:
    TextureId LoadTexture(const std::string&, Vec2 sizeHint = {}) override;
    Vec2 PictureSize(const std::string& asset) override { return asset.empty() ? Vec2{} : Vec2{64, 64}; }
    TextureId TextureFromBytes(const std::vector<uint8_t>& bytes) override;
    void ReleaseTexture(TextureId) override {}
    Vec2 TextureSize(TextureId) override { return {64, 64}; }
    TextTexture Text(const std::string& utf8, const TextStyle& style) override;
    void Begin(Color) override { triangles = 0; }
    void Draw(TextureId, const Vertex*, int, const int*, int ni) override { triangles += ni / 3; }
    void Clip(const float*) override {}
    void End() override {}
    bool Screenshot(const std::string&) override { return false; }
    int triangles = 0;

private:
    TextureId next_ = 1;
};

}  // namespace tv
