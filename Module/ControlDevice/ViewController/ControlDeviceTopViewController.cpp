/*
 * Builds the strip along the top of a control window, places its parts, and in full screen lets it
 * come and go with the pointer. loadView supplies the root view and viewDidLoad the drag area;
 * setupTitleBarViews adds the buttons and the title bar's area later, so layoutStrip tests for
 * each part before placing it. The button actions and the timer hold the controller weakly and do
 * nothing once it is gone.
 */
#include "Module/ControlDevice/ViewController/ControlDeviceTopViewController.h"

#include "Common/UI/BaseView.h"
#include "Common/UI/StandardWindowButtonView.h"
#include "Extension/QtHexColor.h"
#include "Module/ControlDevice/ViewController/TopMoveableView.h"
#include "Module/ControlDevice/Window/ControlDeviceWindow.h"
#include "Platform/Timer.h"

#include <QCursor>
#include <QEvent>

void ControlDeviceTopViewController::loadView() {
    auto* root = new BaseView();
    root->setLayerBackgroundColor(hexColor(u"#D7DCE0"));
    setView(root);
}

void ControlDeviceTopViewController::viewDidLoad() {
    moveableView_ = new TopMoveableView(view());
    // Later resizes of the root view reach layoutStrip through this filter; without it the
    // children would keep their first geometry.
    view()->installEventFilter(this);
    layoutStrip();
}

void ControlDeviceTopViewController::setupTitleBarViews() {
    hideSystemWindowButtons();
    standardButtonsView_ = new StandardWindowButtonView();
    standardButtonsView_->setParent(view());
    titleBarArea_ = new QWidget(view());
    // This widget is created after the drag area and so lies above it; mouse presses have to pass
    // through to let the window be dragged.
    titleBarArea_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    auto self = [weak] { return std::dynamic_pointer_cast<ControlDeviceTopViewController>(weak.lock()); };
    standardButtonsView_->closeAction = [self] {
        if (auto controller = self(); controller && controller->windowShouldClose)
            controller->windowShouldClose();
    };
    standardButtonsView_->minAction = [self] {
        if (auto controller = self(); controller && controller->view() && controller->view()->window())
            controller->view()->window()->showMinimized();
    };
    standardButtonsView_->zoomAction = [self] {
        if (auto controller = self(); controller && controller->toggleFullScreen)
            controller->toggleFullScreen();
    };
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    standardButtonsView_->show();
    titleBarArea_->show();
    layoutStrip();
}

void ControlDeviceTopViewController::isShowSystemWindowButtons(bool show) {
    systemButtonsShown_ = show;
    // Either way the strip counts as not revealed again, so the next reveal needs the pointer at
    // the top edge.
    revealed_ = false;
    if (!show) {
        pointerWatch_.reset();
        return;
    }
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    pointerWatch_ = Timer::scheduled(kPointerWatchInterval, true, [weak] {
        if (auto self = std::dynamic_pointer_cast<ControlDeviceTopViewController>(weak.lock()))
            self->watchPointer();
    });
}

// Uses two limits so that the strip does not flicker: the pointer must be in the top kRevealEdge
// rows, y 0 or 1, to bring it down, but may then roam over the whole strip. QRect::bottom() is the
// last row inside, hence the + 1: with a strip at y 0 and 40 high, y 39 keeps it and y 40 hides
// it.
void ControlDeviceTopViewController::watchPointer() {
    QWidget* strip = isViewLoaded() ? view() : nullptr;
    QWidget* window = strip ? strip->window() : nullptr;
    if (!window || !window->isVisible())
        return;
    const QPoint at = window->mapFromGlobal(QCursor::pos());
    const bool across = at.x() >= 0 && at.x() < window->width();
    if (!revealed_ && across && at.y() >= 0 && at.y() < kRevealEdge) {
        revealed_ = true;
        if (standardButtonsView_)
            standardButtonsView_->show();
        strip->show();
        // Without the raise, siblings higher in the stacking order would cover the strip.
        strip->raise();
    } else if (revealed_ && (!across || at.y() < 0 || at.y() >= strip->geometry().bottom() + 1)) {
        revealed_ = false;
        strip->hide();
    }
}

bool ControlDeviceTopViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view() && event->type() == QEvent::Resize)
        layoutStrip();
    // The filter only listens; false lets the view handle the event as usual.
    return false;
}

void ControlDeviceTopViewController::layoutStrip() {
    QWidget* root = view();
    if (moveableView_)
        moveableView_->setGeometry(root->rect());
    if (standardButtonsView_)
        standardButtonsView_->setGeometry(int(kButtonsLeft), int((root->height() - kButtonsHeight) / 2),
                                          int(kButtonsWidth), int(kButtonsHeight));
    if (titleBarArea_) {
        // With the header's constants this is 20 + 52 + 17 = 89; a strip narrower than that gives
        // the area width 0, not a negative one.
        const int left = int(kButtonsLeft + kButtonsWidth + kTitleBarGap);
        titleBarArea_->setGeometry(left, 0, std::max(0, root->width() - left), root->height());
    }
}
