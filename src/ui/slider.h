#pragma once
// A horizontal slider: a pill track, the part up to the value filled, and a
// round gold knob. The node carries the Slider component, so the pointer
// drags it (the input system gives it the value under the pointer from the
// press to the release) and code sets it with Slider::Set; either way the
// change handler runs and the track follows the value before it is drawn.
//
//   tv::Node* s = ui::BuildSlider(panel, "profitSlider", {0, 40}, {220, 24}, 0, 100,
//                                 [this](float v) { OnChangeProfitCondition(v); });
//   s->slider->Set(25);
#include <functional>
#include <string>

#include "ui/widgets.h"

namespace ui {

class SliderView : public tv::Behaviour {
public:
    tv::Node* fill = nullptr;
    tv::Node* knob = nullptr;
    void Update(float dt) override;
    // Places the fill and the knob for the slider's value now.
    void Refresh();
};

Node* BuildSlider(Node* parent, std::string name, Vec2 pos, Vec2 size, float min, float max,
                  std::function<void(float)> onChange, Fill fill = kEmerald);

}  // namespace ui
