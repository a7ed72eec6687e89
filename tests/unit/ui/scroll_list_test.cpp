#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using uitest::UiFixture;

// A list of 300 high showing rows of 60 with 10 between them, made from
// {"name": ...} elements; an element without a name makes no row.
struct ListScene {
    ui::ScrollList* list = nullptr;
    int made = 0;
    void Build(tv::Node& root) {
        list = ui::BuildScrollList(&root, "Mail_List", {0, 0}, {400, 300}, "DataParent");
        list->rowHeight = 60;
        list->spacing = 10;
        list->rowFactory = [this](tv::Node* content, const Json& e) -> tv::Node* {
            if (!e.contains("name")) return nullptr;
            ++made;
            tv::Node* row = ui::Label(content, "PFB_MAIL", {0, 0}, {380, 60}, e["name"].get<std::string>());
            return row;
        };
    }
};

Json Names(int n) {
    Json a = Json::array();
    for (int i = 0; i < n; ++i) a.push_back({{"name", "mail " + std::to_string(i)}});
    return a;
}

std::vector<std::string> Texts(ui::ScrollList* list) {
    std::vector<std::string> out;
    for (tv::Node* r : list->Rows()) out.push_back(r->Txt().text);
    return out;
}

TEST(ScrollList, RefillReplacesEveryRowAndStartsAtTheTop) {
    UiFixture f;
    ListScene s;
    f.Build([&](tv::Node& root) { s.Build(root); });
    tv::Node* content = f.Find("Mail_List/DataParent");
    ASSERT_EQ(content, s.list->content);

    s.list->Refill(Names(10));
    EXPECT_EQ(s.list->Rows().size(), 10u);
    EXPECT_EQ(content->children.size(), 10u);
    // Stacked from the top: the first row's top edge at the list's top.
    EXPECT_FLOAT_EQ(s.list->Rows()[0]->position.y, -150 + 30);
    EXPECT_FLOAT_EQ(s.list->Rows()[1]->position.y, -150 + 30 + 70);
    EXPECT_FLOAT_EQ(s.list->ContentLength(), 10 * 60 + 9 * 10);

    // Scrolled down, then refilled: the old rows are gone at once (before
    // the end of the frame destroys them) and the list is back at the top.
    f.Drag(s.list->node, -200);
    f.Frame();
    EXPECT_GT(s.list->Offset(), 100.f);
    EXPECT_FLOAT_EQ(content->position.y, -s.list->Offset());
    Json next = Names(3);
    next.insert(next.begin() + 1, Json{{"other", 1}});  // left out
    s.list->Refill(next);
    EXPECT_EQ(Texts(s.list), (std::vector<std::string>{"mail 0", "mail 1", "mail 2"}));
    EXPECT_EQ(content->children.size(), 3u);
    EXPECT_FLOAT_EQ(s.list->Offset(), 0.f);
    EXPECT_FLOAT_EQ(content->position.y, 0.f);
    EXPECT_TRUE(s.list->Scrolling());
    f.Frame();

    // Not a list: nothing to show, and no crash.
    s.list->Refill(Json{{"name", "x"}});
    EXPECT_TRUE(s.list->Rows().empty());
    s.list->Refill(Json());
    EXPECT_TRUE(s.list->Rows().empty());
}

TEST(ScrollList, TheOffsetStaysInsideTheContentAndHoldsWhileScrollingIsOff) {
    UiFixture f;
    ListScene s;
    f.Build([&](tv::Node& root) { s.Build(root); });
    s.list->Refill(Names(10));  // 690 long in a 300 view: 390 to scroll
    f.Drag(s.list->node, -2000);
    f.Frame();
    EXPECT_FLOAT_EQ(s.list->Offset(), 390.f);
    f.Drag(s.list->node, 5000);
    f.Frame();
    EXPECT_FLOAT_EQ(s.list->Offset(), 0.f);

    f.Drag(s.list->node, -100);
    f.Frame();
    const float at = s.list->Offset();
    s.list->SetScrolling(false);
    f.Drag(s.list->node, -150);
    f.Frame({tv::InputEvent{tv::InputEvent::Kind::Wheel, s.list->node->WorldPosition(), {}, {0, -3}}});
    f.Frame();
    EXPECT_FLOAT_EQ(s.list->Offset(), at);
    s.list->SetScrolling(true);
    f.Drag(s.list->node, -50);
    f.Frame();
    EXPECT_GT(s.list->Offset(), at);

    // Fewer rows than the view holds: nothing to scroll.
    s.list->Refill(Names(2));
    f.Drag(s.list->node, -300);
    f.Frame();
    EXPECT_FLOAT_EQ(s.list->Offset(), 0.f);
}

TEST(ScrollList, AppendKeepsTheOffsetAndARowGoneElsewhereIsForgotten) {
    UiFixture f;
    ListScene s;
    f.Build([&](tv::Node& root) { s.Build(root); });
    s.list->Refill(Names(8));
    f.Drag(s.list->node, -100);
    f.Frame();
    const float at = s.list->Offset();
    ASSERT_NE(s.list->Append(Json{{"name", "late"}}), nullptr);
    EXPECT_EQ(s.list->Append(Json::object()), nullptr);
    f.Frame();
    EXPECT_FLOAT_EQ(s.list->Offset(), at);
    EXPECT_EQ(Texts(s.list).back(), "late");

    // A row that removes itself is not the list's to destroy again.
    s.list->Rows()[2]->Destroy();
    f.Frame();
    EXPECT_EQ(s.list->Rows().size(), 8u);
    s.list->Clear();
    f.Frame();
    EXPECT_TRUE(s.list->content->children.empty());
}

TEST(ScrollList, AGridFillsEachLineBeforeTheNext) {
    UiFixture f;
    ListScene s;
    f.Build([&](tv::Node& root) { s.Build(root); });
    s.list->columns = 3;
    s.list->spacing = 20;
    s.list->Refill(Names(4));
    const auto& rows = s.list->Rows();
    // Columns of (400 - 2 * 20) / 3 = 120.
    EXPECT_FLOAT_EQ(rows[0]->position.x, -200 + 60);
    EXPECT_FLOAT_EQ(rows[1]->position.x, -200 + 60 + 140);
    EXPECT_FLOAT_EQ(rows[2]->position.x, -200 + 60 + 280);
    EXPECT_FLOAT_EQ(rows[3]->position.x, rows[0]->position.x);
    EXPECT_FLOAT_EQ(rows[3]->position.y, rows[0]->position.y + 80);
    EXPECT_FLOAT_EQ(s.list->ContentLength(), 60 + 20 + 60);
}

}  // namespace
