#pragma once

#include "Common/UI/BaseView.h"
#include "Module/Assistance/View/AssistanceFormFields.h"
#include "Module/DeviceAssist/ViewModel/AssistanceFormModel.h"

#include <functional>
#include <memory>
#include <string>

class AssistanceHistoryView;
class AssistanceTextField;
class CommonPopoverHandle;
class CustomLabel;
class NoUserInteractionLabel;
class QHBoxLayout;
class RotatingImageView;
namespace Ruvane {
class MacButton;
}

// The assistance page's form: the partner's device id and access code, the start button with its spinner, the
// drop-down of earlier partners and the one-time tip.
class DeviceAssistView final : public BaseView {
public:
    static constexpr int kContainerWidth = 600;
    static constexpr int kFieldWidth = 180;
    static constexpr int kFieldHeight = 28;
    static constexpr int kHistoryWidth = 190;
    static constexpr double kHistoryFade = 0.2;

    explicit DeviceAssistView(QWidget* parent = nullptr);
    ~DeviceAssistView() override;

    std::function<void(const std::string& deviceId, const std::string& code)> connectDevice;

    [[nodiscard]] bool isConnect() const { return form_.isConnecting(); }
    // The start's look: the spinner in place of the button's title while connecting.
    void setConnecting(bool connecting);
    // After a start was recorded: the list rebuilt, its button shown only when asked.
    void historyDidChange(bool showHistoryButton);

    void startRemoteControl();
    // Return in the page's window; true when it started.
    bool returnPressed();
    void showHistoryStackView();
    void hideHistoryView();
    void didChooseHistory(const std::string& deviceId);
    void clearDeviceId();
    void clearDeviceCode();
    void showGuideIfNeeded();

    [[nodiscard]] BaseView* containView() const { return containView_; }
    [[nodiscard]] AssistanceTextField* deviceIdTextField() const { return deviceIdTextField_; }
    [[nodiscard]] AssistanceTextField* deviceCodeTextField() const { return deviceCodeTextField_; }
    [[nodiscard]] NoUserInteractionLabel* deviceIdPlaceholderText() const { return deviceIdPlaceholderText_; }
    [[nodiscard]] NoUserInteractionLabel* deviceCodePlaceholderText() const { return deviceCodePlaceholderText_; }
    [[nodiscard]] Ruvane::MacButton* clearDeviceIdButton() const { return clearDeviceIdButton_; }
    [[nodiscard]] Ruvane::MacButton* clearDeviceCodeButton() const { return clearDeviceCodeButton_; }
    [[nodiscard]] Ruvane::MacButton* historyButton() const { return historyButton_; }
    [[nodiscard]] Ruvane::MacButton* connectButton() const { return connectButton_; }
    [[nodiscard]] NoUserInteractionLabel* connectButtonTitle() const { return connectButtonTitle_; }
    [[nodiscard]] RotatingImageView* progressIndicator() const { return progressIndicator_; }
    [[nodiscard]] AssistanceHistoryView* historyView() const { return historyView_; }
    [[nodiscard]] QWidget* popupAnchorView() const { return popupAnchorView_; }
    [[nodiscard]] CommonPopoverHandle* guideViewPopup() const { return guideViewPopup_.get(); }
    [[nodiscard]] const AssistanceFormModel& form() const { return form_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void layoutSubviews() override;

private:
    void build();
    void updateHistoryButton();
    [[nodiscard]] int titleBarHeight() const;

    AssistanceFormModel form_;
    AssistanceFormFields fields_;
    BaseView* containView_ = nullptr;
    CustomLabel* titleLabel_ = nullptr;
    CustomLabel* descriptionLabel_ = nullptr;
    BaseView* lineView_ = nullptr;
    CustomLabel* deviceIdLabel_ = nullptr;
    AssistanceTextField* deviceIdTextField_ = nullptr;
    QWidget* codeStackView_ = nullptr;
    Ruvane::MacButton* clearDeviceIdButton_ = nullptr;
    Ruvane::MacButton* historyButton_ = nullptr;
    QWidget* popupAnchorView_ = nullptr;
    AssistanceHistoryView* historyView_ = nullptr;
    NoUserInteractionLabel* deviceIdPlaceholderText_ = nullptr;
    CustomLabel* deviceCodeLabel_ = nullptr;
    Ruvane::MacButton* clearDeviceCodeButton_ = nullptr;
    AssistanceTextField* deviceCodeTextField_ = nullptr;
    NoUserInteractionLabel* deviceCodePlaceholderText_ = nullptr;
    Ruvane::MacButton* connectButton_ = nullptr;
    NoUserInteractionLabel* connectButtonTitle_ = nullptr;
    RotatingImageView* progressIndicator_ = nullptr;
    std::unique_ptr<CommonPopoverHandle> guideViewPopup_;
};
