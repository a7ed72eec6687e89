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

class Renderer {
public:
    virtual ~Renderer() = default;
    // A picture from the asset folder, e.g. "lobby/background.svg". `sizeHint`
    // (logical pixels) lets vector pictures rasterise crisply. 0 when missing.
    virtual TextureId LoadTexture(const std::string& asset, Vec2 sizeHint = {}) = 0;
    // A picture decoded from downloaded bytes (PNG, JPEG). 0 when not a picture.
    virtual TextureId TextureFromBytes(const std::vector<uint8_t>& bytes) = 0;
    virtual void ReleaseTexture(TextureId id) = 0;
    // Size of the texture in logical pixels (the picture's own size).
    virtual Vec2 TextureSize(TextureId id) = 0;
    // Shaped text drawn white so vertex colours tint it; cached by the backend.
    // Mixed scripts are split into runs, right-to-left runs are reordered.
    virtual TextTexture Text(const std::string& utf8, const TextStyle& style) = 0;
    virtual void Begin(Color clear) = 0;
    virtual void Draw(TextureId tex, const Vertex* v, int nv, const int* idx, int ni) = 0;
    // Clip later draws to an axis-aligned logical rectangle; nullptr clears.
    virtual void Clip(const float* xywh) = 0;
    virtual void End() = 0;
    virtual bool Screenshot(const std::string& pngPath) = 0;
};

// Draws nothing; text sizes are estimated. For logic tests.
class NullRenderer : public Renderer {
public:
    TextureId LoadTexture(const std::string&, Vec2 sizeHint = {}) override;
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
