/*
 * Shows a slider component's value as a fill and a knob. Update calls Refresh each frame, so a
 * changed value is drawn without the code that changed it having to tell the view.
 */
#include "ui/slider.h"

#include <algorithm>

namespace ui {

void SliderView::Update(float) { Refresh(); }

void SliderView::Refresh() {
    if (!node->slider) return;
    const tv::Slider& s = *node->slider;
    // An empty or reversed range gives 0 and avoids the division. In 0 to 100, value 25 on a
    // 220-wide node gives t 0.25 and knob x -55.
    const float t = s.max > s.min ? std::clamp((s.value - s.min) / (s.max - s.min), 0.f, 1.f) : 0.f;
    if (fill) fill->Img().fillAmount = t;
    if (knob) knob->position.x = -node->size.x * 0.5f + t * node->size.x;
}

Node* BuildSlider(Node* parent, std::string name, Vec2 pos, Vec2 size, float min, float max,
                  std::function<void(float)> onChange, Fill fill) {
    Node* n = tv::MakeNode(parent, std::move(name), pos, size);
    tv::Slider& s = *(n->slider = std::make_unique<tv::Slider>());
    s.min = min;
    s.max = max;
    s.value = min;
    s.onValueChanged = std::move(onChange);
    const float h = size.y * 0.5f;
    Panel(n, "Track", {0, 0}, {size.x, h}, {kVelvetWell, kPill, 1.5f, kGoldDeep})->blocksRaycasts = false;
    auto* view = n->AddBehaviour<SliderView>();
    view->fill = FillBar(n, "Fill", {0, 0}, {size.x - 4, h - 4}, fill);
    view->fill->blocksRaycasts = false;
    view->knob = Panel(n, "Knob", {-size.x * 0.5f, 0}, {size.y, size.y}, {kGoldFill, kRound, 2, kBronze});
    view->knob->blocksRaycasts = false;
    view->Refresh();
    return n;
}

}  // namespace ui
