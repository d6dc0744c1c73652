#pragma once

#include "Common/UI/BaseView.h"

#include <functional>
#include <optional>
#include <string>

class ControlTopMenuDelegate;
class QPushButton;

// The top menu's more-settings panel: switches for the remote sound, sending shortcuts and the Mac's shortcuts.
// It shows the device's settings when it is shown inside a control window and reports clicks; the delegate
// decides and saves.
class MoreSettingView final : public BaseView {
public:
    explicit MoreSettingView(QWidget* parent = nullptr);

    ControlTopMenuDelegate* delegate = nullptr;
    // The host tells the device key of the window's session; nothing outside a control window.
    std::function<std::optional<std::string>()> deviceIdentifyProvider;

    [[nodiscard]] QPushButton* voiceControlButton() const { return voiceControlButton_; }
    [[nodiscard]] QPushButton* sendShortcutButton() const { return sendShortcutButton_; }
    [[nodiscard]] QPushButton* useMacShortcutButton() const { return useMacShortcutButton_; }
    [[nodiscard]] bool isBuilt() const { return built_; }
    void clickButton(QPushButton* sender);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void build();

    QPushButton* voiceControlButton_;
    QPushButton* sendShortcutButton_;
    QPushButton* useMacShortcutButton_;
    bool built_ = false;
};
