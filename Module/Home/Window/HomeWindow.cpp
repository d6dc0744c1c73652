#include "Module/Home/Window/HomeWindow.h"

#include "Common/UI/StandardWindowButtonView.h"
#include "Module/UIStyleSheet/UIAdaptor+Qt.h"
#include "Resources/Localizable.h"
#include "Ruvane/ViewController.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

HomeWindow::HomeWindow()
    : BaseWindow(Ruvane::Rect{{0, 0}, {kWidth, kHeight}}, titled | closable | miniaturizable | fullSizeContentView) {
    setWindowTitle(QString::fromStdString(Localizable::dorvaneName()));
    // The window draws its own title area; Qt drops the frameless hint while any title-bar button hint is set.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(kWidth, kHeight);
    buttons_ = new StandardWindowButtonView();
    buttons_->setParent(this);
    buttons_->setDisableZoomButton(true);
    QPointer<HomeWindow> self = this;
    buttons_->closeAction = [self] {
        if (self)
            self->close();
    };
    buttons_->minAction = [self] {
        if (self)
            self->showMinimized();
    };
    layoutWindowButtons();
}

void HomeWindow::layoutWindowButtons() {
    const int side = int(StandardWindowButtonView::kButtonSide);
    const int gap = int(StandardWindowButtonView::kGap);
    buttons_->setGeometry(kButtonsLeft, 0, 3 * side + 2 * gap, int(UIAdaptorQt::titleBarHeight()));
    buttons_->layoutSubviews();
    buttons_->show();
    buttons_->raise();
}

void HomeWindow::setContentViewController(std::shared_ptr<Ruvane::ViewController> controller) {
    content_ = std::move(controller);
    if (!content_)
        return;
    QWidget* page = content_->view();
    page->setParent(this);
    page->setGeometry(rect());
    page->show();
    layoutWindowButtons();
}

void HomeWindow::setVisible(bool visible) {
    // The pages hear of it before any of their views is shown or hidden.
    if (content_ && visible != isVisible())
        visible ? content_->viewWillAppear() : content_->viewWillDisappear();
    BaseWindow::setVisible(visible);
    if (visible)
        layoutWindowButtons();
}

void HomeWindow::mousePressEvent(QMouseEvent* event) {
    // A press that no view took drags the window.
    if (event->button() == Qt::LeftButton) {
        if (QWindow* handle = windowHandle(); handle && handle->startSystemMove()) {
            event->accept();
            return;
        }
    }
    BaseWindow::mousePressEvent(event);
}
