#pragma once

#include "Common/Popup/CommonPopTopBar.h"
#include "Common/UI/BaseView.h"
#include "Module/Assistance/View/AssistanceFormFields.h"
#include "Module/DeviceAssist/ViewModel/AssistanceFormModel.h"

#include <functional>
#include <string>

class AssistanceHistoryView;
class AssistanceTextField;
class CustomLabel;
class NoUserInteractionLabel;
class RotatingImageView;
namespace Ruvane {
class MacButton;
}

// The older assistance page: a pop-up card with the device id and access code (its case kept), the start button
// and an inline list of earlier partners.
class AssistanceView final : public BaseView, public CommonPopTopBarelegate {
public:
    static constexpr int kContainerWidth = 420;
    static constexpr int kContainerHeight = 430;
    static constexpr int kFieldWidth = 336;
    static constexpr int kFieldHeight = 36;
    static constexpr double kHistoryFade = 0.2;

    explicit AssistanceView(QWidget* parent = nullptr);

    std::function<void()> closeAction;
    std::function<void(const std::string& deviceId, const std::string& code)> connectDevice;

    void startRemoteControl();
    void showHistoryStackView();
    void hideHistoryView();
    void clearDeviceId();
    void clearDeviceCode();
    // A start runs: the title gives way to the spinner.
    void setStarting(bool starting);
    void historyDidChange(bool showHistoryButton);
    void popTopBarDidClickClose() override;

    [[nodiscard]] AssistanceTextField* deviceIdTextField() const { return deviceIdTextField_; }
    [[nodiscard]] AssistanceTextField* deviceCodeTextField() const { return deviceCodeTextField_; }
    [[nodiscard]] Ruvane::MacButton* connectButton() const { return connectButton_; }
    [[nodiscard]] Ruvane::MacButton* historyButton() const { return historyButton_; }
    [[nodiscard]] Ruvane::MacButton* clearDeviceIdButton() const { return clearDeviceIdButton_; }
    [[nodiscard]] AssistanceHistoryView* historyView() const { return historyView_; }
    [[nodiscard]] NoUserInteractionLabel* connectButtonTitle() const { return connectButtonTitle_; }
    [[nodiscard]] CommonPopTopBar* topBar() const { return topBar_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void layoutSubviews() override;

private:
    void didChooseHistory(const std::string& deviceId);

    AssistanceFormModel form_;
    CommonPopTopBar* topBar_;
    BaseView* containView_;
    CustomLabel* titleLabel_;
    CustomLabel* descriptionLabel_;
    CustomLabel* deviceIdLabel_;
    CustomLabel* deviceCodeLabel_;
    AssistanceTextField* deviceIdTextField_;
    AssistanceTextField* deviceCodeTextField_;
    NoUserInteractionLabel* deviceIdPlaceholderText_;
    NoUserInteractionLabel* deviceCodePlaceholderText_;
    QWidget* codeStackView_;
    Ruvane::MacButton* clearDeviceIdButton_;
    Ruvane::MacButton* historyButton_;
    Ruvane::MacButton* clearDeviceCodeButton_;
    Ruvane::MacButton* connectButton_;
    NoUserInteractionLabel* connectButtonTitle_;
    RotatingImageView* progressIndicator_;
    AssistanceHistoryView* historyView_;
    AssistanceFormFields fields_;
};
