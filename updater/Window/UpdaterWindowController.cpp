#include "updater/Window/UpdaterWindowController.h"

#include "Common/UI/StandardWindowButtonView.h"
#include "Ruvane/ImageButton.h"
#include "updater/UpdaterViewController.h"
#include "updater/Window/UpdaterWindow.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace VelkorUpdater {

UpdaterWindowController::UpdaterWindowController(std::shared_ptr<UpdaterViewController> content)
    : BaseWindowController(new UpdaterWindow()), content_(std::move(content)) {
    window()->setDelegate(this);
}

UpdaterWindowController::~UpdaterWindowController() {
    if (BaseWindow* window = this->window())
        window->setDelegate(nullptr);
}

void UpdaterWindowController::windowWillClose(BaseWindow&) {
    if (content_)
        content_->viewModel()->windowDidClose();
}

void UpdaterWindowController::windowDidLoad() {
    BaseWindow* window = this->window();
    if (!window)
        return;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    if (content_) {
        content_->setTitlebarHeight(kTitlebarHeight);
        QWidget* page = content_->view();
        page->setParent(window);
        page->setGeometry(window->rect());
        page->show();
    }
    layoutWindowButtons();
}

void UpdaterWindowController::layoutWindowButtons() {
    BaseWindow* window = this->window();
    if (!window)
        return;
    if (!buttons_) {
        buttons_ = new StandardWindowButtonView();
        buttons_->setParent(window);
        QPointer<BaseWindow> target = window;
        buttons_->closeAction = [target] {
            if (target)
                target->close();
        };
    }
    // Only the close button shows; the other two stay hidden on top of it.
    const int side = int(StandardWindowButtonView::kButtonSide);
    buttons_->setGeometry(int(kCloseButtonLeft), 0, side, int(kTitlebarHeight));
    buttons_->layoutSubviews();
    const QRect close = buttons_->closeButton()->geometry();
    buttons_->closeButton()->move(0, (int(kTitlebarHeight) - close.height()) / 2);
    for (auto* hidden : {buttons_->miniaturizeButton(), buttons_->zoomButton()}) {
        hidden->move(buttons_->closeButton()->pos());
        hidden->hide();
    }
    buttons_->show();
    buttons_->raise();
}

} // namespace VelkorUpdater
