/*
 * Checks two picture-shrinking helpers on small hand-made inputs: the first fits a size under a
 * limit, and the second averages pixels down to such a size, weighting colour by alpha.
 */
#include <gtest/gtest.h>

#include "platform/image/picture.h"

namespace {

TEST(Picture, FitWithinKeepsProportionsAndNeverGrows) {
    struct Case {
        int w, h, max;
        tv::PixelSize want;
    };
    // The longer side sets the scale: 4000x3000 at 512 gives 3000 * 512 / 4000 = 384. In 10000x1
    // the short side would scale to 0.05 but stays 1, and 0x5 gives an empty size.
    for (const Case& c : {Case{4000, 3000, 512, {512, 384}}, Case{3000, 4000, 512, {384, 512}},
                          Case{512, 512, 512, {512, 512}}, Case{300, 200, 512, {300, 200}},
                          Case{10000, 1, 512, {512, 1}}, Case{1025, 1024, 512, {512, 512}}, Case{0, 5, 512, {0, 0}}}) {
        EXPECT_EQ(tv::FitWithin(c.w, c.h, c.max), c.want) << c.w << "x" << c.h;
    }
}

TEST(Picture, DownscaleAveragesWhatEachPixelCovers) {
    // Columns alternating black and white, halved: every pixel is mid grey.
    tv::Picture p;
    p.width = 8;
    p.height = 2;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint8_t v = x % 2 ? 255 : 0;
            p.rgba.insert(p.rgba.end(), {v, v, v, 255});
        }
    const tv::Picture half = tv::Downscale(p, 4);
    ASSERT_EQ(half.width, 4);
    ASSERT_EQ(half.height, 1);
    for (size_t i = 0; i < half.rgba.size(); i += 4) {
        EXPECT_EQ(half.rgba[i], 128);
        EXPECT_EQ(half.rgba[i + 3], 255);
    }
    // A clear pixel does not darken its opaque neighbour.
    tv::Picture edge;
    edge.width = 2;
    edge.height = 1;
    edge.rgba = {0, 0, 0, 0, 200, 100, 50, 255};
    // Alpha averages to (0 + 255) / 2 = 127.5, rounded to 128, while the colour is weighted by
    // alpha and stays 200, 100, 50.
    const tv::Picture one = tv::Downscale(edge, 1);
    EXPECT_EQ(std::vector<uint8_t>(one.rgba.begin(), one.rgba.end()), (std::vector<uint8_t>{200, 100, 50, 128}));
    EXPECT_EQ(tv::Downscale(p, 512).rgba, p.rgba);  // fits: unchanged
}

}  // namespace
