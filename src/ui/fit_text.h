#pragma once
// Text that fits its box, for messages whose length the server decides (an
// error's "msg", a mail, a notice). It wraps to the box's width and, while
// the wrapped text stands taller than the box, takes a smaller size and wraps
// again, down to `minScale` of the size it was given; what is still too tall
// then is scaled down whole by the renderer, so nothing spills out. A text
// that fits keeps its size. It refits whenever its text or box changes,
// whoever set them.
//
//   tv::Node* msg = ui::Message(panel, "alertPopupMsg", {0, -10}, {520, 110}, "");
//   msg->Txt().text = serverMessage;   // fitted before the next frame is drawn
#include <string>

#include "ui/widgets.h"

namespace ui {

class FitText : public tv::Behaviour {
public:
    float baseSize = 0;  // the size to fit from; 0: the text's size when fitted first
    float minScale = 0.6f;

    void Update(float dt) override;
    // Fits now; returns the size chosen.
    float Fit();

private:
    std::string fittedText_;
    Vec2 fittedBox_;
    bool fitted_ = false;
};

// A wrapped, fitting paragraph.
Node* Message(Node* parent, std::string name, Vec2 pos, Vec2 size, std::string text, float textSize = kTextLabel,
              Color color = kCream, bool bold = false);
// Makes an existing text node fit its box.
FitText* MakeFitting(Node* textNode);

}  // namespace ui
