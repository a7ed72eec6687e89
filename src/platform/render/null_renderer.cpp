#include <algorithm>
#include <cmath>

#include "platform/render/renderer.h"

namespace tv {

namespace {
// Magic numbers of the picture formats the client downloads, so tests of the
// picture loader see garbage refused the way the real backend refuses it.
bool LooksLikePicture(const std::vector<uint8_t>& b) {
    auto starts = [&](std::initializer_list<uint8_t> sig) {
        return b.size() >= sig.size() && std::equal(sig.begin(), sig.end(), b.begin());
    };
    return starts({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}) || starts({0xff, 0xd8, 0xff}) ||
           starts({'G', 'I', 'F', '8'}) || starts({'B', 'M'});
}
}  // namespace

TextureId NullRenderer::LoadTexture(const std::string& asset, Vec2) { return asset.empty() ? 0 : next_++; }

TextureId NullRenderer::TextureFromBytes(const std::vector<uint8_t>& bytes) {
    return LooksLikePicture(bytes) ? next_++ : 0;
}

TextTexture NullRenderer::Text(const std::string& utf8, const TextStyle& style) {
    // Half an em per character is close enough to Noto Sans for layout tests.
    const float advance = style.size * (style.bold ? 0.56f : 0.52f);
    const float lineHeight = std::ceil(style.size * 1.36f);
    float widest = 0, line = 0;
    int lines = 1;
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xc0) == 0x80) continue;  // continuation byte
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        if (style.wrapWidth > 0 && line + advance > style.wrapWidth && line > 0) {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
        }
        line += advance;
    }
    widest = std::max(widest, line);
    if (utf8.empty()) return {};
    return {next_++, {std::ceil(widest), lineHeight * lines}};
}

}  // namespace tv
