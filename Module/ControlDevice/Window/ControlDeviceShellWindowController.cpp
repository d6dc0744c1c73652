#include "Module/ControlDevice/Window/ControlDeviceShellWindowController.h"

#include "Common/UI/QtShellWindow.h"
#include "Module/ControlDevice/View/WindowTab/ControlDeviceTitleBar.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/ControlDevice/Window/ControlDeviceWindow.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/ControlEvent/ControlEventManager.h"

#include <algorithm>

ControlDeviceShellWindowController::ControlDeviceShellWindowController(ControlDeviceWindowController* controller)
    : base_(controller, true), controller_(controller) {
    if (controller && controller->window())
        QtShellWindow::setManagedKind(controller->window(), ManagedWindowKind::control);
}

bool ControlDeviceShellWindowController::hasConnectManager() const {
    return controller_ && controller_->connectManager();
}

std::optional<std::string> ControlDeviceShellWindowController::deviceId() const {
    return hasConnectManager() ? controller_->connectManager()->deviceId : std::nullopt;
}

std::optional<std::string> ControlDeviceShellWindowController::connectID() const {
    return hasConnectManager() ? controller_->connectManager()->connectID : std::nullopt;
}

std::optional<std::string> ControlDeviceShellWindowController::sharedId() const {
    return hasConnectManager() ? controller_->connectManager()->sharedId : std::nullopt;
}

void ControlDeviceShellWindowController::finishSilentUpgrade(std::optional<int64_t> result) {
    if (hasConnectManager())
        controller_->connectManager()->controlStreamerModel().silentUpgrade().haveFinishSilentUpgrade(result);
}

void ControlDeviceShellWindowController::releaseAllKey() {
    if (controller_)
        controller_->controlEventManager().releaseAllKey();
}

namespace {

// The strip as the shell's Dock menu reads and drives it.
class TitleBarTabs final : public ControlWindowTabs {
public:
    explicit TitleBarTabs(WindowTabView& strip) : strip_(strip) {}
    std::vector<DockScreen> cellModels() const override { return screens(strip_.viewModel().cellModels); }
    std::vector<DockScreen> showingCellModels() const override { return screens(strip_.viewModel().showingCellModels); }
    std::optional<int32_t> currentScreenId() const override {
        const auto& current = strip_.viewModel().currentCellModel;
        if (!current || current->orderID < 0)
            return std::nullopt;
        return current->screenModel->screenId;
    }
    void selectShowingCell(size_t index) override { strip_.selectShowingCell(index); }

private:
    static std::vector<DockScreen> screens(const std::vector<std::shared_ptr<WindowTabCellModel>>& cells) {
        std::vector<DockScreen> result;
        for (const auto& cell : cells) {
            DockScreen screen;
            screen.screenId = cell->screenModel->screenId;
            screen.displayName = cell->screenModel->displayName;
            switch (cell->screenModel->screenType) {
            case ScreenSourceModelScreenType::physics:
                screen.screenType = DockScreen::Type::physics;
                break;
            case ScreenSourceModelScreenType::virtualScreen:
                screen.screenType = DockScreen::Type::virtualScreen;
                break;
            case ScreenSourceModelScreenType::super:
                screen.screenType = DockScreen::Type::super;
                break;
            }
            result.push_back(screen);
        }
        return result;
    }
    WindowTabView& strip_;
};

} // namespace

ControlWindowTabs* ControlDeviceShellWindowController::tabs() {
    auto page = controller_ ? controller_->page() : nullptr;
    auto* bar = page ? page->titleBar() : nullptr;
    if (!bar) {
        tabs_.reset();
        return nullptr;
    }
    if (!tabs_ || tabsStrip_ != bar->windowTabView()) {
        tabsStrip_ = bar->windowTabView();
        tabs_ = std::make_unique<TitleBarTabs>(*bar->windowTabView());
    }
    return tabs_.get();
}
