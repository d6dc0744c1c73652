#include "Common/UI/CommonMainButton.h"
#include "Common/UI/DefaultButton.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <gmock/gmock.h>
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

// Swatches hold 8-bit channels, so colours come back to within a step or two.
MATCHER_P(LooksLike, expected, "") {
    const QColor& c = arg;
    return c.isValid() && std::abs(c.red() - expected.red()) <= 2 && std::abs(c.green() - expected.green()) <= 2 &&
           std::abs(c.blue() - expected.blue()) <= 2 && std::abs(c.alpha() - expected.alpha()) <= 2;
}

} // namespace

TEST(LoginButton, HoverShowsTheHoverBackgroundWithTheNormalTitle) {
    LoginButton button;
    button.insertState(S::hover);
    EXPECT_EQ(button.attributedTitle().string(), QString::fromStdString(Localizable::LoginView::getCode()));
    EXPECT_THAT(shownBackground(button), LooksLike(Colors::color_main_button_bg_hover.color()));
    EXPECT_EQ(shownTitleColour(button), Colors::color_main_button_title_normal.color());
    button.setEnabled(false);
    EXPECT_THAT(shownBackground(button), LooksLike(Colors::color_main_button_bg_disable.color()));
    EXPECT_EQ(shownTitleColour(button), Colors::color_main_button_title_disable.color());
    EXPECT_TRUE(button.ignoresMultiClick());
    EXPECT_EQ(button.layer().cornerRadius, 4);
}

TEST(OverseaButtons, UseTheirOwnDisabledColours) {
    BrenvikOverseaCodeLoginButton button;
    button.setEnabled(false);
    EXPECT_THAT(shownBackground(button), LooksLike(Colors::brenvikOversea_color_login_button_bg_disable.color()));
    EXPECT_EQ(shownTitleColour(button), Colors::brenvikOversea_color_login_button_title_disable.color());
    EXPECT_EQ(button.attributedTitle().string(),
              QString::fromStdString(Localizable::BrenvikOversea::Login::Code::Input::login()));
}

TEST(MainButton, EveryEnabledStateUsesTheNormalTitleColourAndDisabledLeavesDimmingToTheCell) {
    MainButton button;
    button.setTitle("Continue", S::normal);
    // White on the brand colour: the base ink "B000" is for light surfaces.
    for (auto state : {S::normal, S::normal | S::hover, S::normal | S::active}) {
        button.setButtonState(state);
        EXPECT_EQ(shownTitleColour(button), Colors::White.color());
    }
    button.setButtonState(S::normal | S::hover);
    EXPECT_THAT(shownBackground(button), LooksLike(Colors::color_primary_hover.color()));
    button.setEnabled(false);
    EXPECT_EQ(shownTitleColour(button), Colors::White.color());
    EXPECT_FALSE(button.cell().isEnableCustomDisableTitle);
    EXPECT_THAT(shownBackground(button), LooksLike(Colors::color_custom_button1_normal.color()));
}

TEST(SecondaryAndConnectButtons, HaveTheirOwnDisabledTitles) {
    SecondaryButton secondary;
    secondary.setTitle("Cancel", S::normal);
    secondary.setEnabled(false);
    EXPECT_EQ(shownTitleColour(secondary), Colors::N400.color());
    EXPECT_TRUE(secondary.cell().isEnableCustomDisableTitle);

    ConnectButton connect;
    connect.setTitle("Connect", S::normal);
    connect.insertState(S::hover);
    EXPECT_EQ(shownTitleColour(connect), Colors::White.color());
    connect.removeState(S::hover);
    EXPECT_EQ(shownTitleColour(connect), Colors::color_primary_normal.color());
}

TEST(MenuButton, ASelectedRowIsClearUntilHoveredOrPressed) {
    MenuButton button;
    button.setSelected(true);
    EXPECT_EQ(shownBackground(button).alpha(), 0);
    button.insertState(S::hover);
    EXPECT_THAT(shownBackground(button), LooksLike(Colors::N500.color()));
    button.insertState(S::active);
    EXPECT_THAT(shownBackground(button), LooksLike(Colors::N400.color()));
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

// The desktop's font (here larger and serif) is no button's: "Disconnect All" reads whole in its 92 x 22.
TEST(CommonMainButton, ATitleReadsWholeInTheAppFontWhateverTheDesktopsFont) {
    const QFont before = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 19));
    {
        std::unique_ptr<CommonMainButton> button(
            CommonMainButton::make(nullptr, CommonMainButtonType::secondary,
                                   QString::fromStdString(Localizable::NowDevice::Controlled::disconnectAll())));
        button->resize(92, 22);
        const QFont title = button->titleFont();
        EXPECT_NE(QFontInfo(title).family(), QStringLiteral("DejaVu Serif"));
        EXPECT_LE(title.pixelSize(), 13);
        EXPECT_LT(QFontMetrics(title).horizontalAdvance(button->text()), button->width());
        EXPECT_EQ(button->sizeHint().height(), 22);
    }
    QApplication::setFont(before);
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
