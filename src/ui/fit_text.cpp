#include "ui/fit_text.h"

#include <algorithm>
#include <cmath>

#include "platform/services.h"

namespace ui {

namespace {
// The renderer lets a text stand this much taller than its box before it
// scales it (line spacing leaves room above and below); fitting matches it so
// a text that fitted before keeps its size.
constexpr float kHeightSlack = 1.15f;
constexpr float kStep = 0.92f;
}  // namespace

void FitText::Update(float) {
    if (!node->text) return;
    if (!fitted_ || node->text->text != fittedText_ || !(node->size == fittedBox_)) Fit();
}

float FitText::Fit() {
    tv::Text& t = node->Txt();
    if (baseSize <= 0) baseSize = t.size;
    t.wrap = true;
    t.shrink = true;
    fitted_ = true;
    fittedText_ = t.text;
    fittedBox_ = node->size;
    float size = baseSize;
    if (!t.text.empty() && node->size.x > 0) {
        const float limit = node->size.y * kHeightSlack;
        const float smallest = baseSize * std::clamp(minScale, 0.1f, 1.f);
        for (;;) {
            const tv::Vec2 measured = tv::Rend().MeasureText(t.text, tv::TextStyle{size, t.bold, node->size.x});
            if (measured.y <= limit || size <= smallest) break;
            size = std::max(smallest, std::floor(size * kStep * 2.f) / 2.f);
        }
    }
    t.size = size;
    return size;
}

Node* Message(Node* parent, std::string name, Vec2 pos, Vec2 size, std::string text, float textSize, Color color,
              bool bold) {
    Node* n = Label(parent, std::move(name), pos, size, std::move(text), textSize, color, bold);
    MakeFitting(n);
    return n;
}

FitText* MakeFitting(Node* textNode) {
    auto* fit = textNode->AddBehaviour<FitText>();
    fit->baseSize = textNode->Txt().size;
    textNode->Txt().wrap = true;
    return fit;
}

}  // namespace ui
