/*
 * Gives Ruvane::MacButton its fixed fonts, corner radii and colours per state, all from the
 * constructors; no painting or click handling happens here. The sign-in family passes a Style to
 * SignInButton, which turns each background colour into a small pixmap and sets it as a background
 * image. MainButton, ConnectButton and SecondaryButton hand a GeneralStyle to apply(), while
 * MenuButton sets its colours directly. Colours are read from the assets once, during
 * construction, and nothing here reads them again afterwards.
 */
#include "Common/UI/DefaultButton.h"

#include "Extension/AppFont.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"

using Ruvane::AttributedString;
using Ruvane::MacButtonState;
using Ruvane::TextAttributes;

namespace {

// A new QPixmap starts with undefined content, so the fill is what gives the single pixel its
// colour. The asset is dereferenced unchecked and must not be null.
QPixmap colourSwatch(const ColorAsset* asset) {
    QPixmap pixmap(1, 1);
    pixmap.fill(asset->color());
    return pixmap;
}

QColor color(const ColorAsset* asset) {
    return asset->color();
}

// A general style: backgrounds and title colours per state; a null colour stores nothing for that state.
struct GeneralStyle {
    // Empty leaves the button's own radius alone. The test is for presence, so a stored 0 would
    // still be applied.
    std::optional<double> cornerRadius;
    int fontSize;
    QFont::Weight weight;
    // The constructors fill this struct by position. Exchanging two of these pointers still
    // compiles and silently swaps colours between states.
    const ColorAsset* normal;
    const ColorAsset* hover;
    const ColorAsset* active;
    const ColorAsset* disable;
    const ColorAsset* titleNormal;
    const ColorAsset* titleHover;
    const ColorAsset* titleActive;
    const ColorAsset* titleDisable;
    bool ignoresMultiClick;
};

// Touches only what the style provides and leaves the rest of the button as it was. The
// constructors call it on themselves once the MacButton base is complete.
void apply(Ruvane::MacButton& button, const GeneralStyle& style) {
    if (style.cornerRadius)
        button.setCornerRadius(*style.cornerRadius);
    button.setButtonFont(appFont(style.fontSize, style.weight));
    const std::pair<const ColorAsset*, MacButtonState> backgrounds[] = {{style.normal, MacButtonState::normal},
                                                                        {style.hover, MacButtonState::hover},
                                                                        {style.active, MacButtonState::active},
                                                                        {style.disable, MacButtonState::disable}};
    for (const auto& [name, state] : backgrounds) {
        if (name)
            button.setBackgroundColor(color(name), state);
    }
    const std::pair<const ColorAsset*, MacButtonState> titles[] = {{style.titleNormal, MacButtonState::normal},
                                                                   {style.titleHover, MacButtonState::hover},
                                                                   {style.titleActive, MacButtonState::active},
                                                                   {style.titleDisable, MacButtonState::disable}};
    // MainButton, for example, passes White followed by three nulls, so this loop makes one call,
    // for the normal state.
    for (const auto& [name, state] : titles) {
        if (name)
            button.setTitleColor(color(name), state);
    }
    // Only switches the behaviour on; false keeps whatever the button already had.
    if (style.ignoresMultiClick)
        button.setIgnoresMultiClick(true);
}

} // namespace

// The style is kept as a member because the swatch getters called below read it. Only the asset
// pointers are stored, so the assets must stay alive until the last swatch is made, which happens
// in this constructor.
SignInButton::SignInButton(const Style& style, QWidget* parent) : Ruvane::MacButton(parent), style_(style) {
    const QString text = QString::fromStdString(style.text);
    TextAttributes attributes;
    attributes.font = appFont(14, QFont::Normal);
    attributes.alignment = Qt::AlignHCenter;
    attributes.foregroundColor = color(style.normalTitle);
    const AttributedString normalTitle(text, attributes);
    // Font and alignment carry over from the first title, so the two titles differ in colour
    // alone.
    attributes.foregroundColor = color(style.disableTitle);
    const AttributedString disableTitle(text, attributes);

    setCornerRadius(4);
    setAlignment(Qt::AlignHCenter);
    setBackgroundImage(normalImage(), MacButtonState::normal, 1.0);
    setBackgroundImage(activeImage(), MacButtonState::active, 1.0);
    setBackgroundImage(hoverImage(), MacButtonState::hover, 1.0);
    setBackgroundImage(disableImage(), MacButtonState::disable, 1.0);
    // Hover and active get a background of their own but no title of their own.
    setAttributedTitle(normalTitle, MacButtonState::normal);
    setAttributedTitle(disableTitle, MacButtonState::disable);
    setIgnoresMultiClick(true);
}

// Built on the first call and then kept, so a later change of the asset's colour does not reach
// it. The reference stays valid as long as the button, since nothing resets the optional. The
// three getters below work alike.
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

// The list follows the field order of Style, where the active (click) background comes before the
// hover one. GeneralStyle has these two the other way round, so a row cannot be moved from one to
// the other unchanged.
LoginButton::LoginButton(QWidget* parent)
    : SignInButton({Localizable::LoginView::getCode(), &Colors::color_main_button_bg_normal,
                    &Colors::color_main_button_bg_click, &Colors::color_main_button_bg_hover,
                    &Colors::color_main_button_bg_disable, &Colors::color_main_button_title_normal,
                    &Colors::color_main_button_title_disable},
                   parent) {}

// Differs from LoginButton in its text and in both disabled colours; the rest is the same.
BrenvikOverseaLoginButton::BrenvikOverseaLoginButton(QWidget* parent)
    : SignInButton({Localizable::BrenvikOversea::Login::getCode(), &Colors::color_main_button_bg_normal,
                    &Colors::color_main_button_bg_click, &Colors::color_main_button_bg_hover,
                    &Colors::brenvikOversea_color_login_button_bg_disable, &Colors::color_main_button_title_normal,
                    &Colors::brenvikOversea_color_login_button_title_disable},
                   parent) {}

// Shares every colour with BrenvikOverseaLoginButton; only the text differs.
BrenvikOverseaCodeLoginButton::BrenvikOverseaCodeLoginButton(QWidget* parent)
    : SignInButton({Localizable::BrenvikOversea::Login::Code::Input::login(), &Colors::color_main_button_bg_normal,
                    &Colors::color_main_button_bg_click, &Colors::color_main_button_bg_hover,
                    &Colors::brenvikOversea_color_login_button_bg_disable, &Colors::color_main_button_title_normal,
                    &Colors::brenvikOversea_color_login_button_title_disable},
                   parent) {}

// Disabling changes the background alone, as no disabled title colour is given.
MainButton::MainButton(QWidget* parent) : Ruvane::MacButton(parent) {
    apply(*this, {8, 18, QFont::DemiBold, &Colors::color_primary_normal, &Colors::color_primary_hover,
                  &Colors::color_primary_active, &Colors::color_custom_button1_normal, &Colors::White, nullptr, nullptr,
                  nullptr, true});
}

// Normal and disabled share one background, so only the title colour tells them apart:
// color_primary_normal against N300. Hover and active swap to a primary background and therefore
// need the White title.
ConnectButton::ConnectButton(QWidget* parent) : Ruvane::MacButton(parent) {
    apply(*this, {8, 14, QFont::DemiBold, &Colors::color_custom_button1_normal, &Colors::color_primary_hover,
                  &Colors::color_primary_active, &Colors::color_custom_button1_normal, &Colors::color_primary_normal,
                  &Colors::White, &Colors::White, &Colors::N300, true});
}

// The title keeps one colour through normal, hover and active; only the background shows those
// states.
SecondaryButton::SecondaryButton(QWidget* parent) : Ruvane::MacButton(parent) {
    apply(*this,
          {8, 16, QFont::Medium, &Colors::color_custom_button1_normal, &Colors::color_custom_button1_hover,
           &Colors::color_custom_button1_active, &Colors::color_custom_button1_disabled, &Colors::color_primary_normal,
           &Colors::color_primary_normal, &Colors::color_primary_normal, &Colors::N400, true});
}

// Bypasses apply() because GeneralStyle can express neither combined states nor a transparent
// colour that has no asset behind it.
MenuButton::MenuButton(QWidget* parent) : Ruvane::MacButton(parent) {
    setButtonFont(appFont(14, QFont::Normal));
    setBackgroundColor(Qt::transparent, MacButtonState::normal);
    setBackgroundColor(color(&Colors::N500), MacButtonState::hover);
    setBackgroundColor(color(&Colors::N400), MacButtonState::active);
    setBackgroundColor(Qt::transparent, MacButtonState::selected);
    // Selected combined with hover or active is a state of its own and repeats the unselected
    // shade, so a selected row responds to the mouse just like the others.
    setBackgroundColor(color(&Colors::N500), MacButtonState::selected | MacButtonState::hover);
    setBackgroundColor(color(&Colors::N400), MacButtonState::selected | MacButtonState::active);
    setTitleColor(color(&Colors::N100), MacButtonState::normal);
}
