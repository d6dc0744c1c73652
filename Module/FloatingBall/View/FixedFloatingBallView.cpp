/*
 * Shows an icon and a one-line title as a button in the title bar, with a background that follows
 * the pointer and the menu. The action member decides whether a press is handled here, passed to
 * the base class or swallowed. Pointer events go through updateState, which turns a state number
 * and showMenu into the background colour.
 */
#include "Module/FloatingBall/View/FixedFloatingBallView.h"

#include "Common/UI/CustomLabel.h"
#include "Common/UI/HoverTracking.h"
#include "Common/UI/KitAccessibility.h"
#include "Extension/AppFont.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/ImageView.h"

#include <QMouseEvent>
#include <algorithm>

FixedFloatingBallView::FixedFloatingBallView(QWidget* parent)
    : BaseView(parent), floatingBallIcon_(new Ruvane::ImageView(assetImage("fixed_floating_ball_image_normal"), this)),
      titleLabel_(new CustomLabel(this)) {
    KitAccessibility::setButton(this);
    setWantsLayer(true);
    setCornerRadius(10);
    titleLabel_->setStringValue(QString::fromStdString(LocalizedTable::text("Control.Fix.title")));
    titleLabel_->setTextFont(appFont(12));
    titleLabel_->setTextColor(Colors::grey1.color());
    // One line in the title bar's slot; a longer translation is cut rather than wrapped.
    titleLabel_->setMaximumNumberOfLines(1);
    titleLabel_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    setAttribute(Qt::WA_Hover, true);
    // Resets the background just as leaveEvent does. The action is read when the callback runs, so
    // a later change of mode is respected.
    hover_ = new HoverTracking(this, TrackingActivation::inKeyWindow, [this] {
        if (action == ControlDeviceTitleBarActionType::canCallSelfAll)
            updateState(0);
    });
}

QColor FixedFloatingBallView::hoverColor() {
    QColor colour(0, 0, 0);
    colour.setAlphaF(0.15f);
    return colour;
}

QColor FixedFloatingBallView::pressColor() {
    QColor colour(0, 0, 0);
    colour.setAlphaF(0.2f);
    return colour;
}

namespace {
// fittingWidth and resizeEvent both use these values and must agree, or the title is cut at the
// width meant to fit it.
constexpr int kIconLeft = 2;
constexpr int kIconSize = 24;
constexpr int kTitleRightInset = 8;
} // namespace

// A title 60 wide needs 2 + 24 + 60 + 8 = 94, so a title bar width of 80 gives 94 and one of 120
// stays 120.
int FixedFloatingBallView::fittingWidth(int titleBarWidth) const {
    return std::max(titleBarWidth, kIconLeft + kIconSize + titleLabel_->sizeHint().width() + kTitleRightInset);
}

void FixedFloatingBallView::resizeEvent(QResizeEvent* event) {
    BaseView::resizeEvent(event);
    floatingBallIcon_->setGeometry(kIconLeft, (height() - kIconSize) / 2, kIconSize, kIconSize);
    const int left = kIconLeft + kIconSize;
    // The label starts at 26 and ends 8 before the right edge. At a width of 30 that would be -4,
    // so it is held at 0.
    titleLabel_->setGeometry(left, 0, std::max(0, width() - kTitleRightInset - left), height());
}

// State 0 is at rest, 1 hovered, 2 pressed and 3 released; other numbers change nothing. While
// showMenu is set, 0 and 1 also use the press colour, so the button looks held down as the pointer
// moves.
void FixedFloatingBallView::updateState(int state) {
    switch (state) {
    case 0:
        background_ = showMenu ? std::optional<QColor>(pressColor()) : std::nullopt;
        break;
    case 1:
        background_ = showMenu ? pressColor() : hoverColor();
        break;
    case 2:
    case 3:
        background_ = pressColor();
        break;
    default:
        return;
    }
    setLayerBackgroundColor(background_);
}

void FixedFloatingBallView::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    // enter() stands first so that the tracking is updated in every mode; with the operands
    // swapped, other actions would skip it. leaveEvent follows the same order.
    if (hover_->enter() && action == ControlDeviceTitleBarActionType::canCallSelfAll)
        updateState(1);
}

void FixedFloatingBallView::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    if (hover_->leave() && action == ControlDeviceTitleBarActionType::canCallSelfAll)
        updateState(0);
}

void FixedFloatingBallView::mousePressEvent(QMouseEvent* event) {
    switch (action) {
    case ControlDeviceTitleBarActionType::canCallSupperDown:
        BaseView::mousePressEvent(event);
        return;
    case ControlDeviceTitleBarActionType::canCallSelfAll:
        event->accept();
        // The press colour is set before clickAction runs, so a state change made by the callback
        // is not overwritten. The click fires on press, not on release.
        updateState(2);
        if (clickAction)
            clickAction();
        return;
    case ControlDeviceTitleBarActionType::noAction:
        event->accept();
        return;
    }
}

void FixedFloatingBallView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (action == ControlDeviceTitleBarActionType::canCallSelfAll)
        updateState(3);
}
