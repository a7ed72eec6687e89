#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using K = tv::InputEvent::Kind;

// A finger pressed on a slider and dragged: the value follows it between
// the ends, the handler hears every change, the track shows the value.
TEST(Slider, TheValueFollowsThePointerFromPressToReleaseAndCodeSetsItToo) {
    uitest::UiFixture f;
    std::vector<float> heard;
    tv::Node* s = nullptr;
    f.Build([&](tv::Node& root) {
        s = ui::BuildSlider(&root, "profitSlider", {100, 50}, {200, 24}, 0, 100, [&](float v) { heard.push_back(v); });
    });
    const tv::Vec2 c = s->WorldPosition();
    f.Frame({tv::InputEvent{K::PointerDown, c + tv::Vec2{50, 0}}});  // three quarters along
    EXPECT_FLOAT_EQ(s->slider->value, 75);
    f.Frame({tv::InputEvent{K::PointerMove, c + tv::Vec2{-500, 30}}});  // past the left end, off the track
    EXPECT_FLOAT_EQ(s->slider->value, 0);
    f.Frame({tv::InputEvent{K::PointerMove, c + tv::Vec2{100, 0}}});
    f.Frame({tv::InputEvent{K::PointerUp, c + tv::Vec2{100, 0}}});
    EXPECT_FLOAT_EQ(s->slider->value, 100);
    f.Frame({tv::InputEvent{K::PointerMove, c}});  // released: the slider stays
    EXPECT_FLOAT_EQ(s->slider->value, 100);
    EXPECT_EQ(heard, (std::vector<float>{75, 0, 100}));
    EXPECT_FLOAT_EQ(s->Find("Fill")->Img().fillAmount, 1.f);
    EXPECT_FLOAT_EQ(s->Find("Knob")->position.x, 100.f);
    s->slider->Set(25);
    f.Frame();
    EXPECT_FLOAT_EQ(s->Find("Fill")->Img().fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(s->Find("Knob")->position.x, -50.f);
    EXPECT_EQ(heard.back(), 25.f);
}

}  // namespace
