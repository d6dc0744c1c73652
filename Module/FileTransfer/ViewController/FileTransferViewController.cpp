#include "Module/FileTransfer/ViewController/FileTransferViewController.h"

#include "Common/Log/Log.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/BaseView.h"
#include "Common/UI/CustomLabel.h"
#include "Module/ControlDevice/View/ControlDeviceWindowBinding.h"
#include "Module/ControlDevice/View/TriggerUpgrade/TriggerUpgradeTopToastView.h"
#include "Module/FileTransfer/View/FileTransferLoading/FileTransferLoadingView.h"
#include "Module/FileTransfer/View/FileTransferSilentUpgrade/FileTransferSilentUpgradeLoading.h"
#include "Module/FileTransfer/View/FileTransferView.h"
#include "Module/FileTransfer/ViewModel/FileTransferCloseSteps.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferConnectManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/Window/FileTransferWindowController.h"
#include "Platform/StringFalsePositives.h"
#include "Resources/LocalizedTable.h"

#include <QApplication>

FileTransferViewController::FileTransferViewController() = default;

FileTransferViewController::~FileTransferViewController() = default;

std::weak_ptr<FileTransferWindowSeam> FileTransferViewController::seam() {
    auto self = std::static_pointer_cast<FileTransferViewController>(shared_from_this());
    return std::shared_ptr<FileTransferWindowSeam>(self, static_cast<FileTransferWindowSeam*>(this));
}

FileTransferView& FileTransferViewController::fileTransferView() {
    if (!fileTransferView_)
        fileTransferView_ = new FileTransferView(this, QRect());
    return *fileTransferView_;
}

std::shared_ptr<FileTransferViewModel> FileTransferViewController::viewModel() {
    if (!viewModel_)
        viewModel_ = FileTransferViewModel::make(seam());
    return viewModel_;
}

FileTransferWindowController* FileTransferViewController::windowController() const {
    return windowController_;
}

void FileTransferViewController::setWindowController(FileTransferWindowController* controller) {
    windowController_ = controller;
}

void FileTransferViewController::setConnectManager(std::shared_ptr<FileTransferConnectManager> manager) {
    connectManager_ = std::move(manager);
}

void FileTransferViewController::loadView() {
    auto& view = fileTransferView();
    view.setWantsLayer(true);
    view.resize(962, 616);
    setView(&view);
}

void FileTransferViewController::viewDidAppear() {
    BaseViewController::viewDidAppear();
    // Nothing is focused when the window shows. The window is not active yet when its view shows, and on
    // activation Qt focuses the window's focus widget, else the first field of the tab chain: the root view itself
    // holds the focus instead, which shows none and takes no keys.
    if (QWidget* focused = QApplication::focusWidget(); focused && view()->isAncestorOf(focused))
        focused->clearFocus();
    view()->setFocus(Qt::OtherFocusReason);
}

// ---- Loading ------------------------------------------------------------------------------------------------------

FileTransferLoadingView* FileTransferViewController::loadingView() const {
    return loadingView_;
}

FileTransferSilentUpgradeLoading* FileTransferViewController::silentUpgradeLoading() const {
    return silentUpgradeLoading_;
}

void FileTransferViewController::showLoading() {}

void FileTransferViewController::showLoading(const QString& text, double) {
    showCenterLoading(text.toStdString());
}

void FileTransferViewController::hideLoading() {
    // The field keeps the view; the next show replaces it.
    if (loadingView_)
        loadingView_->removeFromSuperview();
}

void FileTransferViewController::updateLoadingText(const QString& text) {
    if (loadingView_)
        loadingView_->updateLoadingText(text);
}

void FileTransferViewController::showCenterLoading(const std::string& text) {
    loadingView_ = FileTransferLoadingView::showCenterLoading(view(), loadingView_, QString::fromStdString(text));
}

void FileTransferViewController::hideCenterLoading() {
    hideLoading();
}

void FileTransferViewController::updateLoadingText(const std::string& text) {
    updateLoadingText(QString::fromStdString(text));
}

void FileTransferViewController::addSilentUpgradeView(bool isAdd) {
    if (!isAdd) {
        Log::info("文件传输-静默更新-移除loading");
        if (silentUpgradeLoading_) {
            silentUpgradeLoading_->removeFromSuperview();
            silentUpgradeLoading_->deleteLater();
        }
        silentUpgradeLoading_ = nullptr;
        return;
    }
    if (silentUpgradeLoading_ && silentUpgradeLoading_->parentWidget()) {
        Log::info("文件传输-静默更新-已有loading");
        return;
    }
    Log::info("文件传输-静默更新-添加loading");
    if (silentUpgradeLoading_)
        silentUpgradeLoading_->deleteLater();
    silentUpgradeLoading_ = new FileTransferSilentUpgradeLoading(view());
    silentUpgradeLoading_->hide();
    silentUpgradeLoading_->pinToSuperviewEdges();
}

VELKOR_STRING_FALSE_POSITIVES_BEGIN
void FileTransferViewController::showSilentUpgradeLoading(bool show) {
    Log::info(std::string("文件传输-静默更新-显示loading-") + (show ? "1" : "0") + "-已有-" +
              (silentUpgradeLoading_ ? "1" : "0"));
    if (show) {
        addSilentUpgradeView(true);
        silentUpgradeLoading_->show();
        silentUpgradeLoading_->raise();
        silentUpgradeLoading_->restartLoading();
        return;
    }
    if (!silentUpgradeLoading_)
        return;
    silentUpgradeLoading_->hide();
    silentUpgradeLoading_->stopLoading();
    silentUpgradeLoading_->tipText()->setStringValue(
        QString::fromStdString(LocalizedTable::text("SilentUpgrade.updating")));
    silentUpgradeLoading_->countDownText()->setStringValue("20s");
    silentUpgradeLoading_->countDownText()->show();
    addSilentUpgradeView(false);
}
VELKOR_STRING_FALSE_POSITIVES_END

void FileTransferViewController::updateSilentUpgradeLoadingText(const std::string& text) {
    if (!silentUpgradeLoading_) {
        Log::info("文件传输-静默更新-更新文案-没有loading");
        return;
    }
    silentUpgradeLoading_->tipText()->setStringValue(QString::fromStdString(text));
}

void FileTransferViewController::updateSilentUpgradeLoadingCountDownText(std::optional<int> seconds) {
    if (!silentUpgradeLoading_) {
        Log::info("文件传输-静默更新-更新倒计时-没有loading-" + std::to_string(seconds.value_or(-99)));
        return;
    }
    silentUpgradeLoading_->updateCountDown(seconds);
}

namespace {

SilentUpgradeFinishResult finishResult(FileTransferUpgradeResult result) {
    switch (result) {
    case FileTransferUpgradeResult::success:
        return SilentUpgradeFinishResult::finishSilentUpgradeSuccess;
    case FileTransferUpgradeResult::failed:
        return SilentUpgradeFinishResult::finishSilentUpgradeFailed;
    case FileTransferUpgradeResult::timeout:
        return SilentUpgradeFinishResult::finishSilentUpgradeTimeout;
    case FileTransferUpgradeResult::unknown:
        break;
    }
    return SilentUpgradeFinishResult::unknown;
}

} // namespace

void FileTransferViewController::updateSilentUpgradeLoadingResult(FileTransferUpgradeResult result) {
    if (!silentUpgradeLoading_) {
        Log::info("文件传输-静默更新-更新结果-没有loading");
        return;
    }
    silentUpgradeLoading_->silentUpgradeResult = finishResult(result);
    silentUpgradeLoading_->tipText()->setStringValue(
        FileTransferSilentUpgradeLoading::resultText(silentUpgradeLoading_->silentUpgradeResult));
}

std::string FileTransferViewController::getSilentUpgradeLoadingResultText() {
    const auto result =
        silentUpgradeLoading_ ? silentUpgradeLoading_->silentUpgradeResult : SilentUpgradeFinishResult::unknown;
    return FileTransferSilentUpgradeLoading::resultText(result).toStdString();
}

// ---- Window -------------------------------------------------------------------------------------------------------

QWidget* FileTransferViewController::sheetWindow() const {
    if (!fileTransferView_)
        return nullptr;
    QWidget* window = fileTransferView_->window();
    return window != fileTransferView_.data() && window->isVisible() ? window : nullptr;
}

bool FileTransferViewController::hasWindow() const {
    return sheetWindow() != nullptr;
}

std::optional<ConnectResolution::Screen> FileTransferViewController::screen() const {
    QWidget* window = sheetWindow();
    return ControlDeviceWindowBinding::facts(window ? window->screen() : nullptr);
}

std::optional<ConnectDeviceInput> FileTransferViewController::connectDeviceInput() const {
    return windowController_ ? windowController_->input() : std::nullopt;
}

namespace {

// The page's top toast as the upgrade drives it; the toast may already be gone.
class TopToast final : public TriggerUpgradeTopToast {
public:
    explicit TopToast(TriggerUpgradeTopToastView* view) : view_(view) {}
    void setTitle(const std::string& title) override {
        if (!view_)
            return;
        view_->setTitle(QString::fromStdString(title));
        place(view_);
    }
    void removeFromSuperview() override {
        if (view_)
            view_->removeFromSuperview();
    }
    // 64 points below the top, centred, 48 high.
    static void place(TriggerUpgradeTopToastView* view) {
        const QSize size = view->sizeHint();
        const QWidget* parent = view->parentWidget();
        view->setGeometry((parent->width() - size.width()) / 2, 64, size.width(), 48);
    }

private:
    QPointer<TriggerUpgradeTopToastView> view_;
};

} // namespace

std::shared_ptr<TriggerUpgradeTopToast>
FileTransferViewController::addTriggerUpgradeTopToast(std::function<void()> laterUpgradeBlock,
                                                      std::function<void()> closeBlock) {
    if (!isViewLoaded())
        return nullptr;
    auto* toast = new TriggerUpgradeTopToastView(std::move(laterUpgradeBlock), std::move(closeBlock));
    toast->setParent(view());
    TopToast::place(toast);
    toast->show();
    toast->raise();
    return std::make_shared<TopToast>(toast);
}

bool FileTransferViewController::focusControlWindow(const std::string& deviceId) {
    if (!windowController_ || !windowController_->program().focusControlWindow)
        return false;
    return windowController_->program().focusControlWindow(deviceId);
}

void FileTransferViewController::closeWindow() {
    if (windowController_)
        windowController_->close();
}

void FileTransferViewController::showToast(const std::string& text) {
    // Over the active window, whichever it is; no toast without one.
    QWidget* active = QApplication::activeWindow();
    if (!active)
        return;
    myToast().showToast(QString::fromStdString(text), std::nullopt, active, true, ToastLevel::noIcon, 1.0, 80, false);
}

// ---- Closing ------------------------------------------------------------------------------------------------------

std::shared_ptr<FileTransferCloseSteps> FileTransferViewController::closeSteps() {
    if (closeSteps_)
        return closeSteps_;
    FileTransferWindowRegistry registry;
    QPointer<FileTransferWindowController> owner = windowController_;
    const FileTransferWindowProgram program = owner ? owner->program() : FileTransferWindowProgram{};
    registry.removeWindow = [owner, remove = program.removeWindow] {
        if (owner && remove)
            remove(owner);
    };
    registry.hasControlWindow = program.hasControlWindow;
    registry.releaseStreamerWhenTerminal = program.releaseStreamerWhenTerminal;
    closeSteps_ = FileTransferCloseSteps::make(viewModel(), connectManager_, std::move(registry));
    return closeSteps_;
}

void FileTransferViewController::handleWindowWillClose() {
    auto steps = closeSteps();
    steps->handleWindowWillClose();
    // Without a connection there is nothing to wait for.
    if (!connectManager_)
        steps->finishWindowClose(false);
}

void FileTransferViewController::keepStateWithoutClosing() {
    closeSteps()->keepWindowState();
}

void FileTransferViewController::withModel(const std::function<void(FileTransferViewModel&)>& body) {
    body(*viewModel());
}
