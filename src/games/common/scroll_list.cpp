/*
 * Lays the rows out again on every update, so added, removed or resized rows need no notice. While
 * scrolling is held, Layout puts back the saved offset.
 */
#include "games/common/scroll_list.h"

#include <algorithm>

namespace gamekit {

void ScrollList::Awake() {
    node->Scroll();
    node->clipChildren = true;
}

void ScrollList::Update(float) { Layout(); }

void ScrollList::SetScrolling(bool on) {
    scrolling = on;
    held_ = node->scroll ? node->scroll->offset : 0;
}

void ScrollList::ToTop() {
    if (node->scroll) node->scroll->ScrollTo(0);
    held_ = 0;
    Layout();
}

void ScrollList::Layout() {
    if (!content || !node->scroll) return;
    auto& sv = *node->scroll;
    if (!scrolling) sv.offset = held_;
    int rows = 0;
    for (auto& c : content->children)
        if (!c->PendingDestroy()) ++rows;
    // Ten rows of 60 with gaps of 6 make 654; a view 300 high then scrolls by at most 354.
    const float length = rows * rowHeight + std::max(0, rows - 1) * spacing;
    const float maxOffset = std::max(0.f, length - node->size.y);
    sv.offset = std::clamp(sv.offset, 0.f, maxOffset);
    sv.contentLength = length;
    content->position = {0, -sv.offset};
    int i = 0;
    for (auto& c : content->children) {
        if (c->PendingDestroy()) continue;
        // In a view 300 high, rows of 60 with gaps of 6 are centred at -120, -54 and 12.
        c->position = {0, -node->size.y * 0.5f + rowHeight * 0.5f + i * (rowHeight + spacing)};
        ++i;
    }
}

}  // namespace gamekit
