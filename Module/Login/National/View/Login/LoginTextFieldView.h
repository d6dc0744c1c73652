#pragma once

#include "Common/UI/BaseView.h"
#include "Module/Login/National/View/Login/LoginTextFieldViewDelegate.h"

#include <functional>

class LoginTextField;
class PhoneNumberFormatter;
namespace Ruvane {
class MacButton;
}

// The phone field: "+" and the calling code on a button that opens the region picker, the number, a clear button,
// the history arrow and a line that lights up while the field has the focus.
class LoginTextFieldView : public BaseView, public LoginTextFieldDelegate {
public:
    static constexpr int kWidth = 316;
    static constexpr int kHeight = 50;

    explicit LoginTextFieldView(QWidget* parent = nullptr);

    LoginTextFieldViewDelegate* loginTextFieldViewDelegate = nullptr;
    // The clear button emptied the field; the field's own delegates are not told.
    std::function<void()> userDeleteText;

    [[nodiscard]] Ruvane::MacButton* regionSelectButton() const { return regionSelectButton_; }
    [[nodiscard]] Ruvane::MacButton* historyButton() const { return historyButton_; }
    [[nodiscard]] Ruvane::MacButton* cleanButton() const { return cleanButton_; }
    [[nodiscard]] LoginTextField* loginTextField() const { return loginTextField_; }
    [[nodiscard]] BaseView* bottomLine() const { return bottomLine_; }

    void updateHistoryButton(bool isEmpty);
    void clickRegionButton();
    void clickHistoryButton();
    void clickDeleteButton();
    void loginTextFieldDidChange(const QString& text) override;
    void focusChanged(bool focused);

protected:
    void layoutSubviews() override;

private:
    void setRegionTitle(const std::string& code);

    Ruvane::MacButton* regionSelectButton_ = nullptr;
    Ruvane::MacButton* cleanButton_ = nullptr;
    Ruvane::MacButton* historyButton_ = nullptr;
    LoginTextField* loginTextField_ = nullptr;
    BaseView* bottomLine_ = nullptr;
};
