#pragma once

#include "Common/UI/BaseView.h"
#include "Module/Login/National/View/Login/LoginTextFieldViewDelegate.h"

#include <functional>

class LoginTextField;
namespace Ruvane {
class MacButton;
}

// The e-mail field: the address, a clear button, the history arrow and a line that lights up with the focus.
class BrenvikOverseaLoginTextFieldView : public BaseView, public LoginTextFieldDelegate {
public:
    static constexpr int kWidth = 316;
    static constexpr int kHeight = 50;
    // The clear action empties the field this long after showing a blank in it.
    static constexpr double kClearDelay = 0.1;

    explicit BrenvikOverseaLoginTextFieldView(QWidget* parent = nullptr);

    LoginTextFieldViewDelegate* loginTextFieldViewDelegate = nullptr;
    std::function<void()> userDeleteText;

    [[nodiscard]] Ruvane::MacButton* historyButton() const { return historyButton_; }
    [[nodiscard]] Ruvane::MacButton* cleanButton() const { return cleanButton_; }
    [[nodiscard]] LoginTextField* loginTextField() const { return loginTextField_; }
    [[nodiscard]] BaseView* bottomLine() const { return bottomLine_; }

    void updateHistoryButton(bool isEmpty);
    void clickHistoryButton();
    void clickDeleteButton();
    void loginTextFieldDidChange(const QString& text) override;

protected:
    void layoutSubviews() override;

private:
    void focusChanged(bool focused);

    Ruvane::MacButton* cleanButton_ = nullptr;
    Ruvane::MacButton* historyButton_ = nullptr;
    LoginTextField* loginTextField_ = nullptr;
    BaseView* bottomLine_ = nullptr;
};
