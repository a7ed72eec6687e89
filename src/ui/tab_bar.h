#pragma once
// A row (or column) of named tab buttons of which one is chosen: the chosen
// tab has the selected look, the others the unselected one; an optional
// marker moves onto the chosen tab and optional panels show (scale 1) only
// for their tab. A press on a tab chooses it and calls onSelect, also when it
// was chosen already (a screen asks the server again when a tab is pressed).
//
//   ui::TabBar* tabs = ui::BuildTabBar(panel, "Tabs", {0, -200}, {600, 56},
//       {{"Deposit_BTN", "Deposit"}, {"Support_BTN", "Support"}}, [shop](int i) { shop->TAB(i); });
//   tabs->panels = {depositBox, supportBox};
//   tabs->Select(0);           // looks, marker, panels, then onSelect(0)
//   tabs->Select(1, false);    // the same without the callback
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/node.h"
#include "ui/theme.h"

namespace ui {

struct TabLook {
    // Pictures for the two states; when empty the tabs are drawn panels.
    std::string selectedSprite, unselectedSprite;
    PanelLook selected{kGoldFill, 16, 2, kGoldDeep};
    PanelLook unselected{kVelvetPill, 16, 2, kGoldDeep};
    Color selectedText = kInk, unselectedText = kCream;
    float textSize = kTextCaption;
    // false: the tabs keep the pictures they were built with and only their
    // captions change colour (a marker or glow shows the choice).
    bool restyle = true;
};

struct TabSpec {
    std::string name;     // the tab button's node name
    std::string caption;  // shown on it, in a child named "Label"
};

class TabBar : public tv::Behaviour {
public:
    std::vector<tv::Node*> tabs;    // the tab buttons, in order
    std::vector<tv::Node*> panels;  // optional: panel i is shown while tab i is chosen
    tv::Node* marker = nullptr;     // optional: put on the chosen tab
    TabLook look;
    std::function<void(int index)> onSelect;

    // Chooses tab `index`. An index with no tab chooses none: every panel is
    // hidden, the marker stays, no callback.
    void Select(int index, bool notify = true);
    int Selected() const { return selected_; }
    int IndexOf(std::string_view tabName) const;
    tv::Node* Tab(int index) const;
    // Adds a tab button at `pos` in the bar (BuildTabBar lays them out).
    tv::Node* AddTab(const TabSpec& spec, tv::Vec2 pos, tv::Vec2 size);
    // Makes a button built elsewhere the next tab: a press chooses it.
    // Returns its index.
    int Adopt(tv::Node* tab);

private:
    void ShowLook(tv::Node* tab, bool chosen) const;
    int selected_ = -1;
};

// A bar of `size` at `pos` whose tabs share its length equally, side by side
// (or stacked when `vertical`). No tab is chosen until Select.
TabBar* BuildTabBar(tv::Node* parent, std::string name, tv::Vec2 pos, tv::Vec2 size, const std::vector<TabSpec>& specs,
                    std::function<void(int index)> onSelect, TabLook look = {}, bool vertical = false, float gap = 8);

}  // namespace ui
