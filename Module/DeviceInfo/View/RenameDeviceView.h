#pragma once

#include "Common/UI/BaseView.h"

#include <QWidget>
#include <functional>
#include <memory>

class CommonMainButton;
class CustomLabel;
class LocalKeyDownMonitor;
class QLineEdit;

// The rename sheet's content: the name field with its clear button, the counter and hint, Cancel and Save. Return
// typed in this sheet saves like Save; the key monitor goes with the first way out.
class RenameDeviceView final : public BaseView {
public:
    explicit RenameDeviceView(const QString& name, QWidget* parent = nullptr);
    ~RenameDeviceView() override;

    std::function<void()> confirm;
    std::function<void()> cancel;

    void setName(const QString& name);
    void clickConfirmButton();
    void clickCancelButton();
    void updateCountView();
    void stopListen();
    [[nodiscard]] bool isListening() const { return localKeyboardMonitor_ != nullptr; }

    [[nodiscard]] QLineEdit* textInput() const { return textInput_; }
    [[nodiscard]] CustomLabel* countTitle() const { return countTitle_; }
    [[nodiscard]] CommonMainButton* confirmButton() const { return confirmButton_; }
    [[nodiscard]] CommonMainButton* cancelButton() const { return cancelButton_; }

private:
    void setupViews();
    void startLocalMonitor();

    std::unique_ptr<LocalKeyDownMonitor> localKeyboardMonitor_;
    CustomLabel* title_ = nullptr;
    CustomLabel* countTips_ = nullptr;
    CustomLabel* countTitle_ = nullptr;
    CommonMainButton* cancelButton_ = nullptr;
    CommonMainButton* confirmButton_ = nullptr;
    QLineEdit* textInput_ = nullptr;
};
