/*
 * Builds a three-field form on the fake platform and drives it with taps, typing, pastes and
 * direct sets, checking the text each field keeps. Input goes to the field tapped last, and ended
 * edits collect in one shared list in the order they finish.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using uitest::UiFixture;
using K = tv::InputEvent::Kind;

struct FormScene {
    tv::Node *mobile = nullptr, *code = nullptr, *name = nullptr;
    std::vector<std::string> ended;
    void Build(tv::Node& root) {
        mobile = ui::BoxedTextField(&root, "MobileBox", "Input_Mobile", {0, -100}, {420, 64},
                                    ui::FieldSpec("10-digit number").Limit(10).Type(tv::ContentType::IntegerNumber));
        code = ui::BoxedTextField(&root, "ReferralBox", "ReferalCode", {0, 0}, {420, 64},
                                  ui::FieldSpec("Optional").Limit(8).Type(tv::ContentType::Alphanumeric));
        name = ui::BoxedTextField(&root, "NameBox", "Input_Name", {0, 100}, {420, 64}, ui::FieldSpec("Name").Limit(5));
        // The callbacks capture this, so the FormScene must stay at the same address while its
        // fields can still end an edit.
        for (tv::Node* n : {mobile, code, name})
            n->Input().onEndEdit = [this](const std::string& t) { ended.push_back(t); };
    }
};

TEST(TextField, TypingGoesToTheTappedFieldFilteredAndLimited) {
    UiFixture f;
    FormScene s;
    // The node pointers in s are null until this call has loaded the scene.
    f.Build([&](tv::Node& root) { s.Build(root); });
    EXPECT_EQ(s.mobile->parent, f.Find("MobileBox"));
    EXPECT_EQ(s.mobile->input->placeholder, "10-digit number");
    EXPECT_EQ(ui::FieldText(s.mobile), "");

    f.Send(K::TextInput, "123");  // nothing focused yet
    EXPECT_EQ(ui::FieldText(s.mobile), "");

    f.Tap(s.mobile);
    f.Send(K::Paste, "98765-43210 77");
    EXPECT_EQ(ui::FieldText(s.mobile), "9876543210");  // digits only, ten at most
    // Frees one place in the full field: 9876543210 becomes 987654321, then the 9 fits.
    f.Send(K::Backspace);
    f.Send(K::TextInput, "9");
    EXPECT_EQ(ui::FieldText(s.mobile), "9876543219");

    f.Tap(s.code);  // the first field's edit ends
    EXPECT_EQ(s.ended, (std::vector<std::string>{"9876543219"}));
    f.Send(K::TextInput, "AB-12 cd!XYZ");
    // Filtering leaves AB12cdXYZ, nine characters, and the limit of eight drops the Z.
    EXPECT_EQ(ui::FieldText(s.code), "AB12cdXY");
    EXPECT_EQ(ui::FieldText(s.mobile), "9876543219");

    // The limit counts characters, not bytes.
    f.Tap(s.name);
    f.Send(K::TextInput, "रवि कुमार");
    // Five code points: the vowel sign in the first word counts separately, and so does the space.
    EXPECT_EQ(ui::FieldText(s.name), "रवि क");
    f.Send(K::Enter);
    EXPECT_EQ(s.ended.back(), "रवि क");
    f.Send(K::TextInput, "x");
    EXPECT_EQ(ui::FieldText(s.name), "रवि क");
}

TEST(TextField, SetTextIsFilteredAsIfTyped) {
    UiFixture f;
    FormScene s;
    f.Build([&](tv::Node& root) { s.Build(root); });
    // The spaces don't use up the limit: of twelve digits, the first ten stay.
    EXPECT_EQ(ui::SetFieldText(s.mobile, "98 76 54 32 10 99"), "9876543210");
    EXPECT_EQ(ui::SetFieldText(s.mobile, ""), "");
    EXPECT_EQ(ui::FieldText(nullptr), "");
    EXPECT_EQ(ui::SetFieldText(f.Find("MobileBox"), "1"), "");  // the box is not the field
}

}  // namespace
