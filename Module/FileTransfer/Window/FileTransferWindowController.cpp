#include "Module/FileTransfer/Window/FileTransferWindowController.h"

#include "Common/Log/Log.h"
#include "Common/Tools/WindowPlacementQt.h"
#include "Module/FileTransfer/View/FileTransferView.h"
#include "Module/FileTransfer/ViewController/FileTransferViewController.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferConnectManager.h"
#include "Module/FileTransfer/Window/FileTransferWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

FileTransferWindowController::FileTransferWindowController(std::optional<ConnectDeviceInput> input,
                                                           FileTransferWindowProgram program)
    : BaseWindowController(new FileTransferWindow()), input_(std::move(input)), program_(std::move(program)) {
    auto* window = fileTransferWindow();
    window->setDelegate(this);
    window->installEventFilter(this);
    window->shouldClose = [this] { return windowShouldClose(); };
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // A screen lower or narrower than the window's own size, as at a high scale, takes it whole, frame included.
        const QSize size =
            fittedToScreen(*window, QSize(int(FileTransferWindow::kWidth), int(FileTransferWindow::kHeight)), screen);
        window->setMinimumSize(size);
        window->resize(size);
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
}

FileTransferWindowController::~FileTransferWindowController() {
    if (auto* window = fileTransferWindow()) {
        window->removeEventFilter(this);
        window->shouldClose = nullptr;
    }
}

FileTransferWindow* FileTransferWindowController::fileTransferWindow() const {
    return static_cast<FileTransferWindow*>(window());
}

FileTransferViewController& FileTransferWindowController::contentVC() {
    return *contentVCPointer();
}

std::shared_ptr<FileTransferViewController> FileTransferWindowController::contentVCPointer() {
    if (!contentVC_) {
        contentVC_ = std::make_shared<FileTransferViewController>();
        contentVC_->setWindowController(this);
    }
    return contentVC_;
}

void FileTransferWindowController::startConnect() {
    auto controller = contentVCPointer();
    if (input_)
        controller->setConnectManager(FileTransferConnectManager::make(controller->seam(), *input_));
    installContent();
    if (auto connection = controller->connectManager())
        connection->startConnection(false);
}

void FileTransferWindowController::installContent() {
    auto* window = this->window();
    if (!window || contentInstalled_)
        return;
    contentInstalled_ = true;
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(contentVC().view());
}

void FileTransferWindowController::close() {
    if (auto* window = fileTransferWindow())
        window->closeWithoutAsking();
}

bool FileTransferWindowController::windowShouldClose() {
    return contentVC().shouldCloseWindow();
}

void FileTransferWindowController::windowWillClose(BaseWindow&) {
    Log::info("文件传输-窗口即将关闭");
    if (windowIsClose)
        windowIsClose();
    contentVC().handleWindowWillClose();
}

void FileTransferWindowController::windowDidResize() {
    if (!contentVC_ || !contentVC_->isViewLoaded() || !contentInstalled_)
        return;
    // The window hears its resize before its layout passes the new size on; the rule reads the view's height.
    contentVC_->view()->setGeometry(window()->rect());
    contentVC_->fileTransferView().adjustStatusListHeight();
}

bool FileTransferWindowController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && event->type() == QEvent::Resize)
        windowDidResize();
    return false;
}
