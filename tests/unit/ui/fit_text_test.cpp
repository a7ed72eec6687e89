#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using uitest::UiFixture;

// The test renderer sets text at half an em a character and 1.36 em a line.
TEST(FitText, ALongMessageTakesASmallerSizeUntilItFitsAndAShortOneKeepsItsSize) {
    UiFixture f;
    tv::Node* msg = nullptr;
    f.Build([&](tv::Node& root) { msg = ui::Message(&root, "txtMsg", {0, 0}, {520, 110}, "Saved.", 26); });
    EXPECT_FLOAT_EQ(msg->text->size, 26.f);
    EXPECT_TRUE(msg->text->wrap);

    const std::string longMsg =
        "Your withdrawal could not be processed because the bank account details do not match the name on your "
        "profile. Please check them and try again.";
    msg->Txt().text = longMsg;
    f.Frame();
    const float fitted = msg->text->size;
    EXPECT_LT(fitted, 26.f);
    EXPECT_GE(fitted, 26.f * 0.6f);
    const auto measured = tv::Rend().Text(longMsg, {fitted, false, msg->size.x});
    EXPECT_LE(measured.size.y, msg->size.y * 1.15f);
    // Not smaller than it must be: the step before it did not fit.
    EXPECT_GT(tv::Rend().Text(longMsg, {(fitted + 0.5f) / 0.92f, false, msg->size.x}).size.y, msg->size.y * 1.15f);

    msg->Txt().text = "OK";
    f.Frame();
    EXPECT_FLOAT_EQ(msg->text->size, 26.f);

    // More than fits even at the smallest size: the smallest, and the
    // renderer scales the rest.
    msg->Txt().text = std::string(2000, 'x');
    f.Frame();
    EXPECT_FLOAT_EQ(msg->text->size, 26.f * 0.6f);
}

}  // namespace
