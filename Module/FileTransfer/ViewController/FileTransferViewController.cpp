#include "Module/FileTransfer/ViewController/FileTransferViewController.h"

#include "Common/Log/Log.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/BaseView.h"
#include "Module/ControlDevice/View/ControlDeviceWindowBinding.h"
#include "Module/ControlDevice/View/TriggerUpgrade/TriggerUpgradeTopToastView.h"
#include "Module/FileTransfer/View/FileTransferView.h"
#include "Module/FileTransfer/ViewModel/FileTransferCloseSteps.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferConnectManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/Window/FileTransferWindowController.h"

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
    // Nothing is focused when the window shows.
    if (QWidget* focused = QApplication::focusWidget(); focused && view()->isAncestorOf(focused))
        focused->clearFocus();
}

// ---- Loading ------------------------------------------------------------------------------------------------------

void FileTransferViewController::showLoading() {}

void FileTransferViewController::showLoading(const QString& text, double) {
    showCenterLoading(text.toStdString());
}

void FileTransferViewController::hideLoading() {
    if (loadingView_)
        loadingView_->removeFromSuperview();
}

void FileTransferViewController::updateLoadingText(const QString& text) {
    updateLoadingText(text.toStdString());
}

void FileTransferViewController::showCenterLoading(const std::string&) {}

void FileTransferViewController::hideCenterLoading() {
    hideLoading();
}

void FileTransferViewController::updateLoadingText(const std::string&) {}

void FileTransferViewController::addSilentUpgradeView(bool) {}

void FileTransferViewController::showSilentUpgradeLoading(bool) {}

void FileTransferViewController::updateSilentUpgradeLoadingText(const std::string&) {}

void FileTransferViewController::updateSilentUpgradeLoadingCountDownText(std::optional<int>) {}

void FileTransferViewController::updateSilentUpgradeLoadingResult(FileTransferUpgradeResult) {}

std::string FileTransferViewController::getSilentUpgradeLoadingResultText() {
    return {};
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

void FileTransferViewController::withModel(const std::function<void(FileTransferViewModel&)>& body) {
    body(*viewModel());
}
