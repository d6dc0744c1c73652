#pragma once

#include "Common/Common/ShellWindow.h"
#include "Common/UI/QtWindowController.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"

#include <QPointer>
#include <memory>

// A control window as the application delegate lists it. The entry owns the controller: once the controller has
// left the list, it goes.
class ControlDeviceShellWindowController final : public ControlWindowControllerRef {
public:
    explicit ControlDeviceShellWindowController(ControlDeviceWindowController* controller);

    [[nodiscard]] ShellWindow* window() const override { return base_.window(); }
    [[nodiscard]] std::string typeName() const override { return base_.typeName(); }
    void close() override { base_.close(); }
    void showWindow() override { base_.showWindow(); }
    [[nodiscard]] bool hasConnectManager() const override;
    [[nodiscard]] std::optional<std::string> deviceId() const override;
    [[nodiscard]] std::optional<std::string> connectID() const override;
    [[nodiscard]] std::optional<std::string> sharedId() const override;
    [[nodiscard]] ControlWindowTabs* tabs() override;
    void releaseAllKey() override;
    void finishSilentUpgrade(std::optional<int64_t> result) override;

    [[nodiscard]] ControlDeviceWindowController* controller() const { return controller_; }

private:
    QtWindowController base_;
    QPointer<ControlDeviceWindowController> controller_;
    // The title bar's strip as the Dock menu sees it, for the strip it was made for.
    std::unique_ptr<ControlWindowTabs> tabs_;
    const void* tabsStrip_ = nullptr;
};
