/*
 * Draws three signal bars and manages the background behind them. Two flags decide that
 * background: whether the pointer is inside, and whether the click look is being kept. A press
 * sets the keep flag and runs the callback; the show notification sets it too, and the hide
 * notification is what clears it. Hover, press colour and notifications take effect only for the
 * action that handles its own clicks. The level affects the bars alone, through a repaint.
 */
#include "Module/ControlDevice/View/StateDetail/ConnectStateView.h"

#include "Common/UI/HoverTracking.h"
#include "Platform/DispatchQueue.h"
#include "Platform/NotificationCenter.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {

const ColorAsset& kHover = Colors::color_connect_state_bg_hover;
const ColorAsset& kClick = Colors::color_connect_state_bg_click;
const ColorAsset& kUnlit = Colors::color_connect_state_normal;
const ColorAsset& kHigh = Colors::color_connect_state_high;
const ColorAsset& kMid = Colors::color_connect_state_mid;
const ColorAsset& kLow = Colors::color_connect_state_low;

struct Bar {
    double x, y, width, height;
};
// Bottom-left origin, per scene.
constexpr std::array<Bar, 3> kTopMenuBars{Bar{5, 5, 2, 5}, Bar{9, 5, 2, 8}, Bar{13, 5, 2, 11}};
// Each bar is x, y, width and height, with y measured upwards from the view's bottom edge; draw()
// turns it over for Qt.
constexpr std::array<Bar, 3> kDetailBars{Bar{7.5, 7, 3, 8}, Bar{13.5, 7, 3, 12.5}, Bar{19.5, 7, 3, 17}};

} // namespace

ConnectStateView::ConnectStateView(ControlDeviceTitleBarActionType action, std::function<void()> cllickAction,
                                   ViewScene viewScene)
    : action(action), cllickAction_(std::move(cllickAction)), viewScene_(viewScene),
      hover_(new HoverTracking(this, TrackingActivation::inKeyWindow, [this] {
          // Ends a hover with the same result as leaveEvent: the click colour stays if it is being
          // kept, otherwise the background clears.
          isEnter_ = false;
          paintBackground(isNeedKeep_ ? kClick.color() : QColor(Qt::transparent));
      })) {
    // The observers hold the view through a QPointer, so a block that runs after the view is gone
    // finds null and returns.
    QPointer<ConnectStateView> weak(this);
    auto& center = NotificationCenter::defaultCenter();
    observerNotifications_.push_back(
        center.observe("showConnectStateView", nullptr, &DispatchQueue::main(), [weak](const Notification&) {
            // The action is a public field that can change after construction, so it is checked at
            // each delivery and not once at registration.
            if (!weak || weak->action != ControlDeviceTitleBarActionType::canCallSelfAll)
                return;
            weak->isNeedKeep_ = true;
            weak->paintBackground(kClick.color());
        }));
    observerNotifications_.push_back(
        center.observe("hideConnectStateView", nullptr, &DispatchQueue::main(), [weak](const Notification&) {
            if (!weak || weak->action != ControlDeviceTitleBarActionType::canCallSelfAll)
                return;
            // The colour is chosen from the hover flag alone, so a pointer still over the icon
            // gets the hover look back at once, without a new enter event.
            weak->paintBackground(weak->isEnter_ ? kHover.color() : QColor(Qt::transparent));
            weak->isNeedKeep_ = false;
        }));
    setWantsLayer(true);
    paintBackground(Qt::transparent);
    setCornerRadius(viewScene_ == ViewScene::topMenu ? 6 : 0);
    setLevel(ConnectStateLevel::mid);
}

void ConnectStateView::paintBackground(const QColor& color) {
    setLayerBackgroundColor(color);
}

void ConnectStateView::setLevel(ConnectStateLevel level) {
    level_ = level;
    update();
}

// The number of lit bars falls with the level, three, two, then one, and the lit ones share that
// level's colour.
std::array<QColor, 3> ConnectStateView::barColors() const {
    switch (level_) {
    case ConnectStateLevel::high:
        return {kHigh.color(), kHigh.color(), kHigh.color()};
    case ConnectStateLevel::mid:
        return {kMid.color(), kMid.color(), kUnlit.color()};
    case ConnectStateLevel::low:
        break;
    }
    return {kLow.color(), kUnlit.color(), kUnlit.color()};
}

void ConnectStateView::draw(QPainter& painter) {
    const auto& bars = viewScene_ == ViewScene::topMenu ? kTopMenuBars : kDetailBars;
    const double radius = viewScene_ == ViewScene::topMenu ? 1 : 2;
    const auto colors = barColors();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (size_t i = 0; i < bars.size(); ++i) {
        const Bar& bar = bars[i];
        painter.setBrush(colors[i]);
        // Qt's y axis runs downwards, so the top edge is the height less the offset and the bar:
        // in a 30-high view the first detail bar starts at 30 - 7 - 8 = 15.
        painter.drawRoundedRect(QRectF(bar.x, height() - bar.y - bar.height, bar.width, bar.height), radius, radius);
    }
}

void ConnectStateView::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    // When the tracker refuses the enter, neither the flag nor the background changes, so the hide
    // notification will not restore a hover that was never shown.
    if (action != ControlDeviceTitleBarActionType::canCallSelfAll || !hover_->enter())
        return;
    isEnter_ = true;
    paintBackground(isNeedKeep_ ? kClick.color() : kHover.color());
}

void ConnectStateView::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    if (action != ControlDeviceTitleBarActionType::canCallSelfAll || !hover_->leave())
        return;
    isEnter_ = false;
    paintBackground(isNeedKeep_ ? kClick.color() : QColor(Qt::transparent));
}

void ConnectStateView::mousePressEvent(QMouseEvent* event) {
    switch (action) {
    case ControlDeviceTitleBarActionType::canCallSupperDown:
        // Ignoring the event lets Qt offer the press to the parent widget, which handles it
        // instead.
        event->ignore();
        return;
    case ControlDeviceTitleBarActionType::canCallSelfAll:
        // Set before the callback runs, so leaving the icon afterwards keeps the click colour
        // until the hide notification arrives.
        isNeedKeep_ = true;
        paintBackground(kClick.color());
        if (cllickAction_)
            cllickAction_();
        event->accept();
        return;
    case ControlDeviceTitleBarActionType::noAction:
        // Swallowed: nothing happens here, and the parent does not see the press either.
        event->accept();
        return;
    }
}
