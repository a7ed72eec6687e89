// The size an SVG declares, and the same picture declared at the size it is
// drawn, so it is rasterised once and exactly.
#include "platform/render/svg_size.h"

#include <gtest/gtest.h>

namespace {

// Width and height win when both are plain numbers or px. The viewBox stands in when they are
// absent, but does not rescue a percentage: the 100% row fails although its viewBox says 40 by 40.
TEST(SvgSize, ReadsTheRootElementsSize) {
    const struct {
        const char* svg;
        bool ok;
        float w, h;
    } cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="64" viewBox="0 0 120 64"><g/></svg>)", true,
         120, 64},
        {R"(<?xml version="1.0"?><svg width='96px' height='48px'></svg>)", true, 96, 48},
        {R"(<svg viewBox="0,0,300,150"></svg>)", true, 300, 150},
        {R"(<svg width="12.5" height="7"></svg>)", true, 12.5f, 7},
        {R"(<svg width="10mm" height="10mm"></svg>)", false, 0, 0},
        {R"(<svg width="100%" height="100%" viewBox="0 0 40 40"></svg>)", false, 0, 0},
        {R"(<svgx width="1" height="1"></svgx>)", false, 0, 0},
        {R"(<svg width="1" height=)", false, 0, 0},
        {"not a picture", false, 0, 0},
    };
    for (const auto& c : cases) {
        float w = 0, h = 0;
        EXPECT_EQ(tv::svg::NaturalSize(c.svg, w, h), c.ok) << c.svg;
        // For refused input only the return value is checked, so nothing is promised here about w
        // and h.
        if (!c.ok) continue;
        EXPECT_EQ(w, c.w) << c.svg;
        EXPECT_EQ(h, c.h) << c.svg;
    }
}

TEST(SvgSize, RedeclaresThePictureAtAnotherSize) {
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="64" preserveAspectRatio="xMidYMid" )"
        R"(viewBox="0 0 120 64"><rect width="120" height="64"/></svg>)";
    // 120x64 to 44x30 scales the axes by about 0.37 and 0.47. The ratio changes, so
    // preserveAspectRatio must become "none" for the picture to fill both.
    std::string sized = tv::svg::SizedTo(svg, 44, 30);
    float w = 0, h = 0;
    ASSERT_TRUE(tv::svg::NaturalSize(sized, w, h)) << sized;
    EXPECT_EQ(w, 44);
    EXPECT_EQ(h, 30);
    EXPECT_NE(sized.find(R"(viewBox="0 0 120 64")"), std::string::npos) << sized;
    EXPECT_NE(sized.find(R"(preserveAspectRatio="none")"), std::string::npos) << sized;
    EXPECT_EQ(sized.find("xMidYMid"), std::string::npos) << sized;
    // The rect repeats the root's width and height text, so a replacement reaching past the root
    // tag would show up here.
    EXPECT_NE(sized.find(R"(<rect width="120" height="64"/>)"), std::string::npos) << "the content is untouched";
    // Without a viewBox the declared size becomes one.
    sized = tv::svg::SizedTo(R"(<svg width="50" height="20"><g/></svg>)", 100, 40);
    EXPECT_NE(sized.find(R"(viewBox="0 0 50 20")"), std::string::npos) << sized;
    // An empty string is the failure result, both for text without an svg root and for a zero
    // width.
    EXPECT_EQ(tv::svg::SizedTo("<html></html>", 10, 10), "");
    EXPECT_EQ(tv::svg::SizedTo(svg, 0, 10), "");
}

}  // namespace
