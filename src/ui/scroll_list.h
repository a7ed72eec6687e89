#pragma once
// A scrolling list of rows made by a row factory: a scroll view that clips
// its content node, stacks the content's rows from the top (in one column or
// a grid) and keeps the scrolled offset inside the content.
//
// Refill is the lobby's list refresh: scrolling off, every row made before
// destroyed, one row per element of the answer's array, the content back at
// the top, scrolling on again.
//
//   ui::ScrollList* list = ui::BuildScrollList(panel, "Mail_List", {0, 40}, {700, 420}, "DataParent");
//   list->rowHeight = 90;
//   list->rowFactory = [](tv::Node* content, const Json& mail) {
//       tv::Node* row = content->Add("PFB_MAIL");
//       row->AddBehaviour<PFB_MAIL>()->SET_DATA(mail);   // the row fills itself
//       return row;
//   };
//   list->Refill(data["mail_lists"]);
#include <functional>
#include <string>
#include <vector>

#include "platform/json/json.h"
#include "platform/scene/node.h"

namespace ui {

class ScrollList : public tv::Behaviour {
public:
    // Makes one row under `content` from an element of the array; nullptr
    // leaves the element out.
    using RowFactory = std::function<tv::Node*(tv::Node* content, const Json& element)>;

    tv::Node* content = nullptr;  // the rows' parent
    RowFactory rowFactory;
    float rowHeight = 0;  // 0: each row's own height
    float spacing = 6;    // between rows, and between the columns of a grid
    int columns = 1;      // rows side by side, each column an equal share of the width
    float padding = 0;    // above the first row and below the last

    void Awake() override;
    void Update(float dt) override;

    // The list refresh. An `elements` that is not an array empties the list
    // (and says so in the log).
    void Refill(const Json& elements);
    // One more row at the end, the offset kept; nullptr when the factory
    // made none.
    tv::Node* Append(const Json& element);
    // Destroys every row this list made.
    void Clear();
    // The rows this list made that are still in it, in order.
    const std::vector<tv::Node*>& Rows();

    // While scrolling is off the offset stays where it was, whatever the
    // pointer does.
    void SetScrolling(bool on);
    bool Scrolling() const { return scrolling_; }
    void ToTop();
    float Offset() const;
    // How far the content reaches, padding included.
    float ContentLength();
    // Places the rows and the content for the current offset now (also done
    // every frame).
    void Layout();

private:
    void Prune();
    std::vector<tv::Node*> rows_;
    bool scrolling_ = true;
    float held_ = 0;
};

// A list under `parent`; its content node is called `contentName`.
ScrollList* BuildScrollList(tv::Node* parent, std::string name, tv::Vec2 pos, tv::Vec2 size,
                            std::string contentName = "Content");

}  // namespace ui
