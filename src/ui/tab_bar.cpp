/*
 * Keeps one tab of a bar chosen and makes looks, panels and marker agree with it. Presses and code
 * both go through Select, which does the visual work and then calls onSelect. Adopt ties a button
 * to its place in tabs, and BuildTabBar makes evenly spaced buttons through AddTab, which adopts
 * them.
 */
#include "ui/tab_bar.h"

#include "platform/log.h"
#include "ui/widgets.h"

namespace ui {

tv::Node* TabBar::Tab(int index) const {
    if (index < 0 || index >= static_cast<int>(tabs.size())) return nullptr;
    return tabs[static_cast<size_t>(index)];
}

int TabBar::IndexOf(std::string_view tabName) const {
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i] && tabs[i]->name == tabName) return static_cast<int>(i);
    return -1;
}

void TabBar::ShowLook(tv::Node* tab, bool chosen) const {
    if (!tab) return;
    const std::string& sprite = chosen ? look.selectedSprite : look.unselectedSprite;
    if (!look.restyle) {
        // their own pictures stay
    } else if (!sprite.empty()) {
        // Besides the picture, this resets the gradient, tint and outline, which would otherwise
        // stay from a drawn panel look.
        tab->Img().shape = tv::Shape::Sprite;
        tab->Img().sprite = sprite;
        tab->Img().gradient = false;
        tab->Img().color = kWhite;
        tab->Img().outlineWidth = 0;
    } else {
        ApplyLook(tab, chosen ? look.selected : look.unselected);
    }
    if (tv::Node* caption = CaptionOf(tab)) caption->Txt().color = chosen ? look.selectedText : look.unselectedText;
}

void TabBar::Select(int index, bool notify) {
    tv::Node* chosen = Tab(index);
    if (!chosen) {
        tv::log::Line(node->name + ": no tab " + std::to_string(index));
        selected_ = -1;
        for (tv::Node* t : tabs) ShowLook(t, false);
        for (tv::Node* p : panels)
            if (p) p->Hide();
        return;
    }
    // Stored before the callback at the end, so a handler that asks Selected() gets the new tab
    // and finds the panels already switched.
    selected_ = index;
    for (size_t i = 0; i < tabs.size(); ++i) ShowLook(tabs[i], static_cast<int>(i) == index);
    for (size_t i = 0; i < panels.size(); ++i)
        if (panels[i]) panels[i]->scale = static_cast<int>(i) == index ? tv::Vec2{1, 1} : tv::Vec2{0, 0};
    if (marker) {
        // Positions are relative to the parent, so copying one works between siblings; otherwise
        // the marker goes by world position.
        if (marker->parent == chosen->parent)
            marker->position = chosen->position;
        else
            marker->SetWorldPosition(chosen->WorldPosition());
    }
    if (notify && onSelect) onSelect(index);
}

int TabBar::Adopt(tv::Node* tab) {
    const int index = static_cast<int>(tabs.size());
    tabs.push_back(tab);
    // The handler keeps the index, not the button, so reordering or erasing entries in tabs would
    // make presses choose the wrong tab. A null tab still takes up an index.
    if (tab) OnClick(tab, [this, index] { Select(index); });
    return index;
}

tv::Node* TabBar::AddTab(const TabSpec& spec, tv::Vec2 pos, tv::Vec2 size) {
    tv::Node* tab = tv::MakeNode(node, spec.name, pos, size);
    if (!spec.caption.empty()) {
        Node* l = Label(tab, "Label", {0, -1}, {size.x - 16, size.y - 12}, spec.caption, look.textSize,
                        look.unselectedText, true);
        l->blocksRaycasts = false;
    }
    Adopt(tab);
    ShowLook(tab, false);
    return tab;
}

TabBar* BuildTabBar(tv::Node* parent, std::string name, tv::Vec2 pos, tv::Vec2 size, const std::vector<TabSpec>& specs,
                    std::function<void(int index)> onSelect, TabLook look, bool vertical, float gap) {
    tv::Node* n = tv::MakeNode(parent, std::move(name), pos, size);
    auto* bar = n->AddBehaviour<TabBar>();
    bar->look = std::move(look);
    bar->onSelect = std::move(onSelect);
    const float count = static_cast<float>(specs.size());
    // Leaves before the division by count below.
    if (count == 0) return bar;
    const float length = vertical ? size.y : size.x;
    const float each = (length - gap * (count - 1)) / count;
    const tv::Vec2 tabSize = vertical ? tv::Vec2{size.x, each} : tv::Vec2{each, size.y};
    for (size_t i = 0; i < specs.size(); ++i) {
        // Centres run from one end to the other: length 600 with two tabs and gap 8 gives tabs of
        // 296, centred on -152 and 152.
        const float along = -length * 0.5f + each * 0.5f + static_cast<float>(i) * (each + gap);
        bar->AddTab(specs[i], vertical ? tv::Vec2{0, along} : tv::Vec2{along, 0}, tabSize);
    }
    return bar;
}

}  // namespace ui
