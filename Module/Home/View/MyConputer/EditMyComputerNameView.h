#pragma once

#include "Common/Popup/CommonPopTopBar.h"
#include "Common/UI/BaseView.h"

#include <functional>
#include <memory>

class CustomLabel;
class LocalKeyDownMonitor;
class QLineEdit;
namespace Ruvane {
class MacButton;
}

// The rename pop-up's content: the name field with its clear button, the hint and the counter (red past 40
// characters, when confirming is off), Save and Cancel. Return typed into the pop-up's window confirms like Save;
// the key monitor goes with the first way out. It sends nothing: the caller reads the field on confirm.
class EditMyComputerNameView final : public BaseView, public CommonPopTopBarelegate {
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 184;

    explicit EditMyComputerNameView(const QString& name, QWidget* parent = nullptr);
    ~EditMyComputerNameView() override;

    std::function<void()> confirm;
    std::function<void()> cancel;

    void focusTextInput();
    void startLocalMonitor();
    void stopListen();
    void updateInputState();
    void clickConfirmButton();
    void clickCancelButton();
    void clickDeleteButton();
    // The top bar's close button.
    void popTopBarDidClickClose() override;
    [[nodiscard]] bool isListening() const { return localKeyboardMonitor_ != nullptr; }

    [[nodiscard]] QLineEdit* textInput() const { return textInput_; }
    [[nodiscard]] BaseView* textInputView() const { return textInputView_; }
    [[nodiscard]] CustomLabel* countTitle() const { return countTitle_; }
    [[nodiscard]] Ruvane::MacButton* cleanButton() const { return cleanButton_; }
    [[nodiscard]] Ruvane::MacButton* confirmButton() const { return confirmButton_; }
    [[nodiscard]] Ruvane::MacButton* cancelButton() const { return cancelButton_; }

private:
    void setupViews();
    // Closes the enclosing pop-up; false when the view is in none.
    bool dismissFromPopup();

    std::unique_ptr<LocalKeyDownMonitor> localKeyboardMonitor_;
    CommonPopTopBar* topBar_ = nullptr;
    BaseView* textInputView_ = nullptr;
    QLineEdit* textInput_ = nullptr;
    Ruvane::MacButton* cleanButton_ = nullptr;
    CustomLabel* countTips_ = nullptr;
    CustomLabel* countTitle_ = nullptr;
    Ruvane::MacButton* confirmButton_ = nullptr;
    Ruvane::MacButton* cancelButton_ = nullptr;
};
