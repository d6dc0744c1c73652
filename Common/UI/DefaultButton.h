#pragma once

#include "Ruvane/MacButton.h"

class ColorAsset;

#include <QPixmap>
#include <optional>
#include <string>

// The application's ready-made button styles. Each only fills the per-state appearance of a MacButton.

// The sign-in buttons: background swatches per state and their own title in a normal and a disabled colour.
class SignInButton : public Ruvane::MacButton {
public:
    struct Style {
        std::string text;
        const ColorAsset* normalBackground;
        const ColorAsset* activeBackground;
        const ColorAsset* hoverBackground;
        const ColorAsset* disableBackground;
        const ColorAsset* normalTitle;
        const ColorAsset* disableTitle;
    };

    // One-point swatches of the style's colours, made on first use and kept.
    const QPixmap& normalImage();
    const QPixmap& activeImage();
    const QPixmap& hoverImage();
    const QPixmap& disableImage();

protected:
    SignInButton(const Style& style, QWidget* parent);

private:
    Style style_;
    std::optional<QPixmap> normalImage_, activeImage_, hoverImage_, disableImage_;
};

class LoginButton : public SignInButton {
public:
    explicit LoginButton(QWidget* parent = nullptr);
};

class BrenvikOverseaLoginButton : public SignInButton {
public:
    explicit BrenvikOverseaLoginButton(QWidget* parent = nullptr);
};

class BrenvikOverseaCodeLoginButton : public SignInButton {
public:
    explicit BrenvikOverseaCodeLoginButton(QWidget* parent = nullptr);
};

// The primary action of a page.
class MainButton : public Ruvane::MacButton {
public:
    explicit MainButton(QWidget* parent = nullptr);
};

class ConnectButton : public Ruvane::MacButton {
public:
    explicit ConnectButton(QWidget* parent = nullptr);
};

// The secondary action next to a MainButton.
class SecondaryButton : public Ruvane::MacButton {
public:
    explicit SecondaryButton(QWidget* parent = nullptr);
};

// A row of a menu-like list: clear at rest, shaded when hovered or pressed, selected or not.
class MenuButton : public Ruvane::MacButton {
public:
    explicit MenuButton(QWidget* parent = nullptr);
};
