#include "Module/UIStyleSheet/StartWindowController.h"

#include "Common/UI/BaseWindow.h"
#include "Common/UI/StandardWindowButtonView.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacNavigationController.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// Resizes the content with the window and keeps the title area above it.
class ContentFitter final : public QObject {
public:
    ContentFitter(QWidget* window, QWidget* content, QWidget* titleArea)
        : QObject(window), window_(window), content_(content), titleArea_(titleArea) {
        window->installEventFilter(this);
        fit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Resize)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void fit() {
        if (content_)
            content_->setGeometry(window_->rect());
        if (titleArea_)
            titleArea_->raise();
    }
    QWidget* window_;
    QPointer<QWidget> content_;
    QPointer<QWidget> titleArea_;
};

} // namespace

StartWindowController::StartWindowController(std::shared_ptr<Ruvane::ViewController> content)
    : BaseWindowController(new BaseWindow()), content_(std::move(content)) {
    BaseWindow* window = this->window();
    window->setWindowTitle(QString::fromStdString(Localizable::dorvaneName()));
    // The title is hidden and the title bar drawn by the program: the page fills the window. (Qt drops the
    // frameless hint while any title-bar button hint is set, so the flags are replaced, not added to.)
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window->setMovableByWindowBackground(true);

    QWidget* page = content_ ? content_->view() : nullptr;
    if (page) {
        page->setParent(window);
        // The window takes the size of the page on top of the stack.
        auto* stack = dynamic_cast<Ruvane::MacNavigationController*>(content_.get());
        QWidget* top = stack && stack->topViewController() ? stack->topViewController()->view() : page;
        const QSize wanted = top->minimumSize().isEmpty() ? top->sizeHint() : top->minimumSize();
        if (wanted.isValid() && !wanted.isEmpty()) {
            window->setContentSize(Ruvane::Size(wanted.width(), wanted.height()));
            top->resize(wanted);
            page->resize(wanted);
        }
        page->show();
    }
    layoutTitleArea();
    new ContentFitter(window, page, buttons_);
    window->installEventFilter(this);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

StartWindowController::~StartWindowController() = default;

bool StartWindowController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && buttons_) {
        if (event->type() == QEvent::WindowActivate) {
            buttons_->setKeyState();
            buttons_->setDisableZoomButton(true);
        } else if (event->type() == QEvent::WindowDeactivate) {
            buttons_->setResignKeyState();
        }
    }
    return BaseWindowController::eventFilter(watched, event);
}

void StartWindowController::layoutTitleArea() {
    BaseWindow* window = this->window();
    if (!window)
        return;
    buttons_ = new StandardWindowButtonView();
    buttons_->setParent(window);
    const int side = static_cast<int>(StandardWindowButtonView::kButtonSide);
    const int gap = static_cast<int>(StandardWindowButtonView::kGap);
    buttons_->setGeometry(static_cast<int>(kButtonsLeft), 0, 3 * side + 2 * gap, static_cast<int>(kTitleAreaHeight));
    buttons_->setDisableZoomButton(true);
    QPointer<BaseWindow> target = window;
    buttons_->closeAction = [target] {
        if (target)
            target->close();
    };
    buttons_->minAction = [target] {
        if (target)
            target->showMinimized();
    };
    buttons_->layoutSubviews();
    buttons_->show();
    buttons_->raise();
}
