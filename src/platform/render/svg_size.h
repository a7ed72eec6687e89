#pragma once
// The size an SVG declares, and the same picture declared at another size,
// read from the root element's text. This lets a picture be rasterised once,
// straight at the size it is drawn, instead of once more only to learn its
// size, and stretched by the vector rasteriser rather than by resampling.
#include <string>
#include <string_view>

namespace tv::svg {

// The root element's width and height in pixels (bare numbers or "px"),
// else its viewBox's. False when neither says (units like "mm" or "%").
bool NaturalSize(std::string_view text, float& w, float& h);

// The picture drawn to fill exactly w x h pixels, its aspect let go: the
// root's width and height replaced, a viewBox kept or added, and
// preserveAspectRatio="none". Empty when the root cannot be read.
std::string SizedTo(std::string_view text, int w, int h);

}  // namespace tv::svg
