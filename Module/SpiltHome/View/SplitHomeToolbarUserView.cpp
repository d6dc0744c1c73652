/*
 * Turns pointer and keyboard input on the account button into one of three icon pictures and a
 * call to the owner's closure. The handlers go through report(), which changes the look first, so
 * the closure finds the button already redrawn. A handler that reports up must set releasedInside_
 * beforehand, because applyLook() reads it to choose between the hover and rest pictures.
 */
#include "Module/SpiltHome/View/SplitHomeToolbarUserView.h"

#include "Resources/AssetImage.h"
#include "Ruvane/KeyboardActivation.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr char kBase[] = "icon_spilt_home_top_user_info";

} // namespace

SplitHomeToolbarUserView::SplitHomeToolbarUserView(QWidget* parent)
    : BaseView(parent), holder_(new QWidget(this)), image_(new QLabel(holder_)) {
    // Clicks pass through the holder and the picture to this view, whose own handlers do the
    // reporting.
    holder_->setAttribute(Qt::WA_TransparentForMouseEvents);
    image_->setAttribute(Qt::WA_TransparentForMouseEvents);
    image_->setAlignment(Qt::AlignCenter);
    setMouseTracking(true);
    // A toolbar button is reached with Tab and pressed with Space or Return; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    applyLook(MouseAction::exited);
}

void SplitHomeToolbarUserView::applyLook(MouseAction action) {
    QString suffix = "_rest";
    switch (action) {
    case MouseAction::exited:
        break;
    case MouseAction::entered:
        suffix = "_hover";
        break;
    case MouseAction::down:
        suffix = "_pressed";
        break;
    case MouseAction::up:
        // Still over the button after the release: it stays lit.
        suffix = releasedInside_ ? "_hover" : "_rest";
        break;
    }
    iconName_ = QString::fromLatin1(kBase) + suffix;
    image_->setPixmap(assetImage(iconName_));
}

void SplitHomeToolbarUserView::layoutSubviews() {
    // The holder is centred by height only: in a view 40 high it starts at (40 - 28) / 2 = 6, and
    // the picture sits 3 down inside it.
    holder_->setGeometry(kLeading, (height() - kHolderHeight) / 2, kHolderWidth, kHolderHeight);
    image_->setGeometry((kHolderWidth - kImageSide) / 2, (kHolderHeight - kImageSide) / 2, kImageSide, kImageSide);
}

void SplitHomeToolbarUserView::report(MouseAction action) {
    applyLook(action);
    if (mouseCallBack)
        mouseCallBack(type, action, *this);
}

void SplitHomeToolbarUserView::enterEvent(QEnterEvent* event) {
    report(MouseAction::entered);
    BaseView::enterEvent(event);
}

void SplitHomeToolbarUserView::leaveEvent(QEvent* event) {
    report(MouseAction::exited);
    BaseView::leaveEvent(event);
}

void SplitHomeToolbarUserView::mousePressEvent(QMouseEvent* event) {
    report(MouseAction::down);
    BaseView::mousePressEvent(event);
    // Kept, so that the release comes back here.
    event->accept();
}

void SplitHomeToolbarUserView::keyPressEvent(QKeyEvent* event) {
    if (!Ruvane::isActivationKey(*event)) {
        BaseView::keyPressEvent(event);
        return;
    }
    // A key press says nothing about the pointer, so the up that follows ends in the rest look.
    // Down and up are both sent from the one key event, giving the closure the same pair as a
    // click.
    releasedInside_ = false;
    report(MouseAction::down);
    report(MouseAction::up);
    event->accept();
}

void SplitHomeToolbarUserView::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged off the button still reports up; only the look differs.
    releasedInside_ = rect().contains(event->position().toPoint());
    report(MouseAction::up);
    BaseView::mouseReleaseEvent(event);
    event->accept();
}
