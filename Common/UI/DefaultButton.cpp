#include "Common/UI/DefaultButton.h"

#include "Common/UI/KitStandIns.h"
#include "Resources/Localizable.h"

using Ruvane::AttributedString;
using Ruvane::MacButtonState;
using Ruvane::TextAttributes;

namespace {

QPixmap colourSwatch(const char* name) {
    QPixmap pixmap(1, 1);
    pixmap.fill(ColorAsset::named(name));
    return pixmap;
}

QColor color(const char* name) {
    return ColorAsset::named(name);
}

// A general style: backgrounds and title colours per state; a null name stores nothing for that state.
struct GeneralStyle {
    std::optional<double> cornerRadius;
    int fontSize;
    QFont::Weight weight;
    const char* normal;
    const char* hover;
    const char* active;
    const char* disable;
    const char* titleNormal;
    const char* titleHover;
    const char* titleActive;
    const char* titleDisable;
    bool ignoresMultiClick;
};

void apply(Ruvane::MacButton& button, const GeneralStyle& style) {
    if (style.cornerRadius)
        button.setCornerRadius(*style.cornerRadius);
    button.setButtonFont(appFont(style.fontSize, style.weight));
    const std::pair<const char*, MacButtonState> backgrounds[] = {{style.normal, MacButtonState::normal},
                                                                  {style.hover, MacButtonState::hover},
                                                                  {style.active, MacButtonState::active},
                                                                  {style.disable, MacButtonState::disable}};
    for (const auto& [name, state] : backgrounds) {
        if (name)
            button.setBackgroundColor(color(name), state);
    }
    const std::pair<const char*, MacButtonState> titles[] = {{style.titleNormal, MacButtonState::normal},
                                                             {style.titleHover, MacButtonState::hover},
                                                             {style.titleActive, MacButtonState::active},
                                                             {style.titleDisable, MacButtonState::disable}};
    for (const auto& [name, state] : titles) {
        if (name)
            button.setTitleColor(color(name), state);
    }
    if (style.ignoresMultiClick)
        button.setIgnoresMultiClick(true);
}

} // namespace

SignInButton::SignInButton(const Style& style, QWidget* parent) : Ruvane::MacButton(parent), style_(style) {
    const QString text = QString::fromStdString(style.text);
    TextAttributes attributes;
    attributes.font = appFont(14, QFont::Normal);
    attributes.alignment = Qt::AlignHCenter;
    attributes.foregroundColor = color(style.normalTitle);
    const AttributedString normalTitle(text, attributes);
    attributes.foregroundColor = color(style.disableTitle);
    const AttributedString disableTitle(text, attributes);

    setCornerRadius(4);
    setAlignment(Qt::AlignHCenter);
    setBackgroundImage(normalImage(), MacButtonState::normal, 1.0);
    setBackgroundImage(activeImage(), MacButtonState::active, 1.0);
    setBackgroundImage(hoverImage(), MacButtonState::hover, 1.0);
    setBackgroundImage(disableImage(), MacButtonState::disable, 1.0);
    setAttributedTitle(normalTitle, MacButtonState::normal);
    setAttributedTitle(disableTitle, MacButtonState::disable);
    setIgnoresMultiClick(true);
}

const QPixmap& SignInButton::normalImage() {
    if (!normalImage_)
        normalImage_ = colourSwatch(style_.normalBackground);
    return *normalImage_;
}

const QPixmap& SignInButton::activeImage() {
    if (!activeImage_)
        activeImage_ = colourSwatch(style_.activeBackground);
    return *activeImage_;
}

const QPixmap& SignInButton::hoverImage() {
    if (!hoverImage_)
        hoverImage_ = colourSwatch(style_.hoverBackground);
    return *hoverImage_;
}

const QPixmap& SignInButton::disableImage() {
    if (!disableImage_)
        disableImage_ = colourSwatch(style_.disableBackground);
    return *disableImage_;
}

LoginButton::LoginButton(QWidget* parent)
    : SignInButton({Localizable::LoginView::getCode(), "color-main-button-bg-normal", "color-main-button-bg-click",
                    "color-main-button-bg-hover", "color-main-button-bg-disable", "color-main-button-title-normal",
                    "color-main-button-title-disable"},
                   parent) {}

BrenvikOverseaLoginButton::BrenvikOverseaLoginButton(QWidget* parent)
    : SignInButton({Localizable::BrenvikOversea::Login::getCode(), "color-main-button-bg-normal",
                    "color-main-button-bg-click", "color-main-button-bg-hover",
                    "brenvikOversea-color-login-button-bg-disable", "color-main-button-title-normal",
                    "brenvikOversea-color-login-button-title-disable"},
                   parent) {}

BrenvikOverseaCodeLoginButton::BrenvikOverseaCodeLoginButton(QWidget* parent)
    : SignInButton({Localizable::BrenvikOversea::Login::Code::Input::login(), "color-main-button-bg-normal",
                    "color-main-button-bg-click", "color-main-button-bg-hover",
                    "brenvikOversea-color-login-button-bg-disable", "color-main-button-title-normal",
                    "brenvikOversea-color-login-button-title-disable"},
                   parent) {}

MainButton::MainButton(QWidget* parent) : Ruvane::MacButton(parent) {
    apply(*this, {8, 18, QFont::DemiBold, "color-primary-normal", "color-primary-hover", "color-primary-active",
                  "color-custom-button1-normal", "B000", nullptr, nullptr, nullptr, true});
}

ConnectButton::ConnectButton(QWidget* parent) : Ruvane::MacButton(parent) {
    apply(*this, {8, 14, QFont::DemiBold, "color-custom-button1-normal", "color-primary-hover", "color-primary-active",
                  "color-custom-button1-normal", "color-primary-normal", "B000", "B000", "N300", true});
}

SecondaryButton::SecondaryButton(QWidget* parent) : Ruvane::MacButton(parent) {
    apply(*this, {8, 16, QFont::Medium, "color-custom-button1-normal", "color-custom-button1-hover",
                  "color-custom-button1-active", "color-custom-button1-disabled", "color-primary-normal",
                  "color-primary-normal", "color-primary-normal", "N400", true});
}

MenuButton::MenuButton(QWidget* parent) : Ruvane::MacButton(parent) {
    setButtonFont(appFont(14, QFont::Normal));
    setBackgroundColor(Qt::transparent, MacButtonState::normal);
    setBackgroundColor(color("N500"), MacButtonState::hover);
    setBackgroundColor(color("N400"), MacButtonState::active);
    setBackgroundColor(Qt::transparent, MacButtonState::selected);
    setBackgroundColor(color("N500"), MacButtonState::selected | MacButtonState::hover);
    setBackgroundColor(color("N400"), MacButtonState::selected | MacButtonState::active);
    setTitleColor(color("N100"), MacButtonState::normal);
}
