#include "Common/UI/CommonMainButton.h"
#include "Common/UI/DefaultButton.h"
#include "Common/UI/KitStandIns.h"
#include "Resources/Localizable.h"

#include <gtest/gtest.h>
#include <memory>

using Ruvane::MacButtonState;
using S = Ruvane::MacButtonState;

namespace {

QColor shownTitleColour(const Ruvane::MacButton& b) {
    return b.attributedTitle().attributesAt(0).foregroundColor.value_or(QColor());
}

QColor shownBackground(const Ruvane::MacButton& b) {
    if (!b.cell().backgroundImage)
        return {};
    QColor c = b.cell().backgroundImage->toImage().pixelColor(0, 0);
    c.setAlphaF(static_cast<float>(c.alphaF() * b.cell().backgroundImageAlpha));
    return c;
}

} // namespace

TEST(LoginButton, HoverShowsTheHoverBackgroundWithTheNormalTitle) {
    LoginButton button;
    button.insertState(S::hover);
    EXPECT_EQ(button.attributedTitle().string(), QString::fromStdString(Localizable::LoginView::getCode()));
    EXPECT_EQ(shownBackground(button), ColorAsset::named("color-main-button-bg-hover"));
    EXPECT_EQ(shownTitleColour(button), ColorAsset::named("color-main-button-title-normal"));
    button.setEnabled(false);
    EXPECT_EQ(shownBackground(button), ColorAsset::named("color-main-button-bg-disable"));
    EXPECT_EQ(shownTitleColour(button), ColorAsset::named("color-main-button-title-disable"));
    EXPECT_TRUE(button.ignoresMultiClick());
    EXPECT_EQ(button.layer().cornerRadius, 4);
}

TEST(OverseaButtons, UseTheirOwnDisabledColours) {
    BrenvikOverseaCodeLoginButton button;
    button.setEnabled(false);
    EXPECT_EQ(shownBackground(button), ColorAsset::named("brenvikOversea-color-login-button-bg-disable"));
    EXPECT_EQ(shownTitleColour(button), ColorAsset::named("brenvikOversea-color-login-button-title-disable"));
    EXPECT_EQ(button.attributedTitle().string(),
              QString::fromStdString(Localizable::BrenvikOversea::Login::Code::Input::login()));
}

TEST(MainButton, EveryEnabledStateUsesTheNormalTitleColourAndDisabledLeavesDimmingToTheCell) {
    MainButton button;
    button.setTitle("Continue", S::normal);
    for (auto state : {S::normal, S::normal | S::hover, S::normal | S::active}) {
        button.setButtonState(state);
        EXPECT_EQ(shownTitleColour(button), ColorAsset::named("B000"));
    }
    button.setButtonState(S::normal | S::hover);
    EXPECT_EQ(shownBackground(button), ColorAsset::named("color-primary-hover"));
    button.setEnabled(false);
    EXPECT_EQ(shownTitleColour(button), ColorAsset::named("B000"));
    EXPECT_FALSE(button.cell().isEnableCustomDisableTitle);
    EXPECT_EQ(shownBackground(button), ColorAsset::named("color-custom-button1-normal"));
}

TEST(SecondaryAndConnectButtons, HaveTheirOwnDisabledTitles) {
    SecondaryButton secondary;
    secondary.setTitle("Cancel", S::normal);
    secondary.setEnabled(false);
    EXPECT_EQ(shownTitleColour(secondary), ColorAsset::named("N400"));
    EXPECT_TRUE(secondary.cell().isEnableCustomDisableTitle);

    ConnectButton connect;
    connect.setTitle("Connect", S::normal);
    connect.insertState(S::hover);
    EXPECT_EQ(shownTitleColour(connect), ColorAsset::named("B000"));
    connect.removeState(S::hover);
    EXPECT_EQ(shownTitleColour(connect), ColorAsset::named("color-primary-normal"));
}

TEST(MenuButton, ASelectedRowIsClearUntilHoveredOrPressed) {
    MenuButton button;
    button.setSelected(true);
    EXPECT_EQ(shownBackground(button).alpha(), 0);
    button.insertState(S::hover);
    EXPECT_EQ(shownBackground(button), ColorAsset::named("N500"));
    button.insertState(S::active);
    EXPECT_EQ(shownBackground(button), ColorAsset::named("N400"));
}

TEST(CommonMainButton, ConfigSetsTheTitleAndAMainButtonAnswersReturn) {
    CommonMainButton button;
    button.setText("old");
    button.applyConfig();
    EXPECT_EQ(button.text(), "");
    EXPECT_TRUE(button.keyEquivalent().isEmpty());

    button.setConfig(
        std::make_shared<CommonMainButtonConfig>(CommonMainButtonConfig{CommonMainButtonType::main, "Go"}));
    button.applyConfig();
    EXPECT_EQ(button.text(), "Go");
    EXPECT_EQ(button.keyEquivalent(), "\r");
    button.setConfig(
        std::make_shared<CommonMainButtonConfig>(CommonMainButtonConfig{CommonMainButtonType::secondary, "Back"}));
    button.applyConfig();
    EXPECT_EQ(button.text(), "Back");
    EXPECT_EQ(button.keyEquivalent(), "\r");
}

TEST(CommonMainButton, LoadingHidesTheTitleOnceAndRestoresIt) {
    CommonMainButton button;
    button.resize(120, 40);
    button.setText("Send");
    button.stopLoading();
    EXPECT_EQ(button.text(), "Send");
    EXPECT_FALSE(button.isLoading());

    button.startLoading();
    button.startLoading();
    EXPECT_TRUE(button.isLoading());
    EXPECT_EQ(button.text(), "");
    ASSERT_NE(button.loadingView(), nullptr);
    EXPECT_EQ(button.loadingView()->geometry(), QRect(0, 0, 120, 40));
    button.stopLoading();
    EXPECT_EQ(button.text(), "Send");
    EXPECT_EQ(button.loadingView(), nullptr);
    EXPECT_FALSE(button.isLoading());
    EXPECT_TRUE(button.isEnabled());
}
