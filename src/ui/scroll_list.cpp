/*
 * Places the children of a content node in lines from the top and slides that node by the scroll
 * offset. Layout does all the placing: Update runs it every frame, and ToTop and ContentLength run
 * it at once so their results are current. Rows come in through Append, which notes in rows_ what
 * the factory returned. Layout walks content's children instead, so a child added by other means
 * takes up space but is not destroyed by Clear. The node tree owns the rows; rows_ holds plain
 * pointers, which Prune must check before they are used.
 */
#include "ui/scroll_list.h"

#include <algorithm>

#include "platform/log.h"

namespace ui {

void ScrollList::Awake() {
    node->Scroll();
    node->clipChildren = true;
}

void ScrollList::Update(float) { Layout(); }

void ScrollList::Prune() {
    // A row may have been destroyed by someone else (a row that removes
    // itself): it is out of the content at once, so membership tells.
    std::erase_if(rows_, [this](tv::Node* row) {
        if (!content) return true;
        // Compares addresses without touching the row, because a row no longer in the content may
        // already be freed.
        return std::none_of(content->children.begin(), content->children.end(),
                            [row](const std::unique_ptr<tv::Node>& c) { return c.get() == row; });
    });
}

const std::vector<tv::Node*>& ScrollList::Rows() {
    Prune();
    return rows_;
}

void ScrollList::Clear() {
    Prune();
    for (tv::Node* row : rows_) row->Destroy();
    rows_.clear();
}

tv::Node* ScrollList::Append(const Json& element) {
    if (!content || !rowFactory) {
        tv::log::Line(node->name + ": a list without " + (content ? "a row factory" : "content") + " takes no rows");
        return nullptr;
    }
    tv::Node* row = rowFactory(content, element);
    if (!row) return nullptr;
    if (row->parent != content) row->SetParent(content);
    rows_.push_back(row);
    return row;
}

void ScrollList::Refill(const Json& elements) {
    SetScrolling(false);
    Clear();
    if (elements.is_array()) {
        for (const Json& e : elements) Append(e);
    } else if (!elements.is_null()) {
        tv::log::Line(node->name + ": the rows are not a list, the list stays empty");
    }
    ToTop();
    SetScrolling(true);
}

void ScrollList::SetScrolling(bool on) {
    scrolling_ = on;
    held_ = Offset();
}

void ScrollList::ToTop() {
    if (node->scroll) node->scroll->ScrollTo(0);
    // Reset before Layout, which writes held_ back into the offset while scrolling is off, as it
    // is during Refill.
    held_ = 0;
    Layout();
}

float ScrollList::Offset() const { return node->scroll ? node->scroll->offset : 0.f; }

float ScrollList::ContentLength() {
    Layout();
    return node->scroll ? node->scroll->contentLength : 0.f;
}

void ScrollList::Layout() {
    if (!content || !node->scroll) return;
    tv::ScrollView& sv = *node->scroll;
    const int cols = std::max(1, columns);
    const float width = node->size.x;
    const float cellWidth = (width - spacing * static_cast<float>(cols - 1)) / static_cast<float>(cols);
    const float top = -node->size.y * 0.5f;

    float y = padding;
    float lineHeight = 0;
    int col = 0;
    bool any = false;
    for (auto& child : content->children) {
        tv::Node* c = child.get();
        if (c->PendingDestroy()) continue;
        any = true;
        const float h = rowHeight > 0 ? rowHeight : c->size.y;
        // With width 320, 3 columns and spacing 10 a cell is 100 wide, so the columns centre on
        // -110, 0 and 110.
        const float x =
            cols == 1 ? 0.f : -width * 0.5f + cellWidth * 0.5f + static_cast<float>(col) * (cellWidth + spacing);
        c->position = {x, top + y + h * 0.5f};
        lineHeight = std::max(lineHeight, h);
        if (++col == cols) {
            y += lineHeight + spacing;
            col = 0;
            lineHeight = 0;
        }
    }
    if (col > 0) y += lineHeight + spacing;
    // The last line also added spacing, which is taken off again: two 90-high rows with spacing 6
    // and padding 10 give 10 + 192 - 6 + 10 = 206.
    const float length = any ? y - spacing + padding : 0.f;

    if (!scrolling_) sv.offset = held_;
    // Content shorter than the view gives 0 here, which keeps the clamp's bounds in order and pins
    // the list to the top.
    const float maxOffset = std::max(0.f, length - node->size.y);
    sv.offset = std::clamp(sv.offset, 0.f, maxOffset);
    sv.contentLength = length;
    content->position = {0, -sv.offset};
}

ScrollList* BuildScrollList(tv::Node* parent, std::string name, tv::Vec2 pos, tv::Vec2 size, std::string contentName) {
    tv::Node* n = tv::MakeNode(parent, std::move(name), pos, size);
    auto* list = n->AddBehaviour<ScrollList>();
    list->content = n->Add(std::move(contentName));
    list->content->size = size;
    return list;
}

}  // namespace ui
