/*
 * Creates the window of one paste, puts the progress page in it and centres it on the primary
 * screen. The controller is the window's delegate, so a close comes back to windowWillClose(),
 * which posts the task id for observers.
 */
#include "Module/PasteFile/ViewController/PasteFileProcessWindowController.h"

#include "Common/Helper/NotificationNames.h"
#include "Module/PasteFile/View/PasteFileProcessView.h"
#include "Module/PasteFile/ViewController/PasteFileProcessViewController.h"
#include "Platform/NotificationCenter.h"

#include <QGuiApplication>
#include <QScreen>

PasteFileProcessWindow::PasteFileProcessWindow()
    : BaseWindow(Ruvane::Rect(0, 0, PasteFileProcessView::kWidth, PasteFileProcessView::kHeight), kDefaultStyle) {
    setObjectName("PasteFileProcessWindow");
    setFixedSize(PasteFileProcessView::kWidth, PasteFileProcessView::kHeight);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
}

PasteFileProcessWindowController::PasteFileProcessWindowController(const ClipboardFileReceiveCopyTaskData& input)
    : BaseWindowController(new PasteFileProcessWindow()), input_(input) {
    window()->setDelegate(this);
    QWidget* page = contentVC().view();
    page->setParent(window());
    page->move(0, 0);
    // Qt hides a widget when its parent changes, so the page has to be shown again.
    page->show();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // A free area of 1920 by 1040 at the origin has its centre at 959, 519, which puts the
        // window at 763, 479.
        window()->move(area.center() - QPoint(PasteFileProcessView::kWidth / 2, PasteFileProcessView::kHeight / 2));
    }
}

PasteFileProcessWindowController::~PasteFileProcessWindowController() {
    // The window may outlive the controller, so it must not keep a pointer to it.
    if (window())
        window()->setDelegate(nullptr);
}

PasteFileProcessViewController& PasteFileProcessWindowController::contentVC() {
    if (!contentVC_)
        contentVC_ = std::make_shared<PasteFileProcessViewController>();
    return *contentVC_;
}

void PasteFileProcessWindowController::windowWillClose(BaseWindow&) {
    const uint32_t taskId = input_ ? input_->taskId : 0;
    NotificationCenter::defaultCenter().post(NotificationName::pasteFileProcessWindowClose, nullptr,
                                             {{"taskID", taskId}});
}
