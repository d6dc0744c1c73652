#pragma once

class MyToast;
class QString;
namespace Ruvane {
class MacButton;
}

// What a sign-in form asks of its page: the region picker, the history list, the next page and a toast presenter.
// The page owns the form, so the form's plain pointer to it never dangles.
class LoginTextFieldViewDelegate {
public:
    virtual ~LoginTextFieldViewDelegate() = default;
    virtual void didClickRegionButton(Ruvane::MacButton& button) = 0;
    // The button's selected state was already flipped: selected asks for an open list.
    virtual void didClickHistoryButton(Ruvane::MacButton& button) = 0;
    virtual void didClickNextButton(Ruvane::MacButton& button) = 0;
    virtual MyToast& loginTextFieldViewToast() = 0;
};

// Told of every edit the user makes in a sign-in text field, with the whole text.
class LoginTextFieldDelegate {
public:
    virtual ~LoginTextFieldDelegate() = default;
    virtual void loginTextFieldDidChange(const QString& text) = 0;
};
