#pragma once
// A vertical list on a scroll view: stacks the content's rows from the top
// and keeps the scrolled offset inside the content. Scrolling can be held
// while the rows are rebuilt.
#include "platform/scene/node.h"

namespace gamekit {

class ScrollList : public tv::Behaviour {
public:
    tv::Node* content = nullptr;  // the rows' parent
    float rowHeight = 60;
    float spacing = 6;
    bool scrolling = true;

    void Awake() override;
    void Update(float dt) override;
    void SetScrolling(bool on);
    void ToTop();
    // Places the rows and the content for the current offset now.
    void Layout();

private:
    float held_ = 0;
};

}  // namespace gamekit
