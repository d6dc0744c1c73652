#include "Common/Log/Log.h"
#include "Common/UI/BaseWindow.h"
#include "Common/UI/NormalActionView.h"
#include "Extension/RotatingImageView.h"
#include "Module/ControlDevice/View/WindowTab/ControlDeviceTitleBar.h"
#include "Module/ControlDevice/View/WindowTab/ControlDeviceTitleBarRules.h"
#include "Module/ControlDevice/View/WindowTab/WindowTabCell.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Platform/DispatchQueue.h"
#include "Resources/LocalizedTable.h"

#include <QMouseEvent>

namespace Rules = ControlDeviceTitleBarRules;

namespace {
constexpr std::int32_t kMockScreenID = 999;
} // namespace

ControlDeviceWindowController* ControlDeviceTitleBar::windowController() const {
    auto* base = dynamic_cast<BaseWindow*>(window());
    return base ? dynamic_cast<ControlDeviceWindowController*>(base->delegate()) : nullptr;
}

std::shared_ptr<ControlDeviceViewController> ControlDeviceTitleBar::controlPage() const {
    auto* controller = windowController();
    return controller ? controller->page() : nullptr;
}

void ControlDeviceTitleBar::configViewModel(std::int32_t screenID, const WindowTabStrip::Screens& models) {
    restorePlusButton();
    // Setting the tip again later takes down one that is on screen.
    windowTabsPlusButton_->setToolTip({});
    QPointer<ControlDeviceTitleBar> weak(this);
    DispatchQueue::main().asyncAfter(0.2, [weak] {
        if (weak)
            weak->windowTabsPlusButton_->setToolTip(
                QString::fromStdString(LocalizedTable::text("Screen.Virtual.create")));
    });
    auto& tabModel = windowTabView_->viewModel();
    tabModel.hoverID.reset();
    if (tabModel.isSameScreens(models)) {
        Log::debug("页签 - 更新数据一致，不更新页签～");
        windowTabView_->setupCellConstraints();
        windowTabView_->refreshCellStates();
    } else {
        windowTabView_->reloadCells(models, screenID);
    }
    calWindowTabViewSize();
    collapsePlusButtonContainer();
    DispatchQueue::main().async([weak] {
        if (weak && weak->onTabConfigurationChanged)
            weak->onTabConfigurationChanged();
    });
}

void ControlDeviceTitleBar::removeScreenTab(std::optional<std::int32_t> screenId) {
    const auto& cells = windowTabView_->viewModel().cellModels;
    const auto currentId = windowTabView_->viewModel().currentCellModel->screenModel->screenId;
    WindowTabStrip::Screens remaining;
    for (const auto& cell : cells) {
        const auto& screen = cell->screenModel;
        const bool drop = screenId ? (screen->screenId == *screenId &&
                                      screen->screenType == ScreenSourceModelScreenType::virtualScreen)
                                   : screen->screenId == currentId;
        if (!drop)
            remaining.push_back(screen);
    }
    if (!remaining.empty())
        configViewModel(remaining.front()->screenId, remaining);
}

void ControlDeviceTitleBar::removeMockScreenTab() {
    WindowTabStrip::Screens remaining;
    for (const auto& cell : windowTabView_->viewModel().cellModels)
        if (cell->screenModel->screenId != kMockScreenID)
            remaining.push_back(cell->screenModel);
    configViewModel(remaining.empty() ? 0 : remaining.front()->screenId, remaining);
}

void ControlDeviceTitleBar::collapsePlusButtonContainer() {
    plusButtonCollapsed_ = true;
    layoutSubviews();
}

void ControlDeviceTitleBar::restorePlusButton() {
    windowTabsPlusButton_->show();
    loadingImageView_->hide();
    loadingImageView_->stopInfiniteRotation();
}

void ControlDeviceTitleBar::addVirtualScreenClicked() {
    windowTabsPlusButton_->hide();
    loadingImageView_->show();
    loadingImageView_->startInfiniteRotation(1.0, true);
    const auto& cells = windowTabView_->viewModel().cellModels;
    const int virtuals = int(std::count_if(cells.begin(), cells.end(), [](const auto& cell) {
        return cell->screenModel->screenType == ScreenSourceModelScreenType::virtualScreen;
    }));
    auto* controller = windowController();
    auto manager = controller ? controller->connectManager() : nullptr;
    std::optional<int> level;
    if (manager) {
        const auto& features = manager->controlStreamerModel().pbRpcManager().serverFeatureList();
        if (features)
            level = features->ff_capture_setting();
    }
    switch (Rules::addTabOutcome(int(cells.size()), virtuals, isHandlerCreateVirtualScreen, level)) {
    case Rules::AddTabOutcome::tooManyTabs:
    case Rules::AddTabOutcome::tooManyVirtualScreens: {
        const bool tabs = cells.size() >= size_t(Rules::kMaxTabs);
        if (auto page = controlPage())
            page->showTitleBarToast(LocalizedTable::text(tabs ? "Screen.Virtual.maxTips1" : "Screen.Virtual.maxTips2"));
        restorePlusButton();
        return;
    }
    case Rules::AddTabOutcome::busy:
        restorePlusButton();
        return;
    case Rules::AddTabOutcome::createVirtualScreen: {
        isHandlerCreateVirtualScreen = true;
        QPointer<ControlDeviceTitleBar> weak(this);
        manager->controlStreamerModel().createVirtualDisplay([weak] {
            if (!weak)
                return;
            weak->isHandlerCreateVirtualScreen = false;
            weak->restorePlusButton();
        });
        return;
    }
    case Rules::AddTabOutcome::upgradePrompt:
        if (auto page = controlPage())
            page->showControlledUpgradePrompt(3);
        restorePlusButton();
        return;
    }
}

// ---- WindowTabDelegate --------------------------------------------------------------------------------------------

void ControlDeviceTitleBar::switchScreen(std::int32_t screenId) {
    Log::debug("页签 - 切换屏幕 " + std::to_string(screenId));
    auto* controller = windowController();
    if (!controller || !controller->connectManager())
        return;
    controller->connectManager()->switchToScreen(screenId);
    if (auto page = controller->page()) {
        page->hideConnectStateInfo();
        page->updateResolutionForMenu(true, std::nullopt);
    }
}

void ControlDeviceTitleBar::showScreenMenu(QMouseEvent* event, std::int32_t screenId) {
    auto page = controlPage();
    if (!page || !event)
        return;
    // The event is the tab's, not the bar's: its place in the window comes from the screen. The page takes its
    // menu's corner with the origin at the bottom left of the window.
    const QPointF inWindow = window()->mapFromGlobal(event->globalPosition());
    page->popUpFloatingBallMenu(true, screenId, QPointF(inWindow.x(), window()->height() - inWindow.y()));
}

void ControlDeviceTitleBar::updateScreenOrder(const std::vector<std::int32_t>&) {
    Log::debug("页签 - 更新屏幕顺序");
}

void ControlDeviceTitleBar::createNewWindow() {
    Log::debug("页签 - 创建新窗口");
}

void ControlDeviceTitleBar::closeScreen(const std::shared_ptr<WindowTabCellModel>& model) {
    if (!model)
        return;
    Log::debug("页签 - 关闭屏幕 " + std::to_string(model->screenModel->screenId));
    auto& tabModel = windowTabView_->viewModel();
    if (tabModel.showingCellModels.size() == 1) {
        if (auto page = controlPage(); page && page->view() && page->view()->window()) {
            page->cancelFloatingBallMenuTracking();
            page->view()->window()->close();
        }
        return;
    }
    if (model->screenModel->screenType == ScreenSourceModelScreenType::virtualScreen)
        if (auto* controller = windowController(); controller && controller->connectManager())
            controller->connectManager()->controlStreamerModel().removeVirtualDisplay(model->screenModel->screenId);
    tabModel.hideTab(model->screenModel->screenId);
    calWindowTabViewSize();
    windowTabView_->closeCell(model);
}
