#include "Module/ControlDevice/View/WindowTab/ControlDeviceTitleBar.h"

#include "Common/Log/Log.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/NormalActionView.h"
#include "Extension/AppFont.h"
#include "Extension/Double+Text.h"
#include "Extension/RotatingImageView.h"
#include "Module/ControlDevice/Model/ControlStateInfoModel.h"
#include "Module/ControlDevice/View/StateDetail/ConnectStateView.h"
#include "Module/ControlDevice/View/WindowTab/ControlDeviceTitleBarRules.h"
#include "Module/ControlDevice/View/WindowTab/WindowTabCell.h"
#include "Module/ControlDevice/Window/ControlDeviceWindow.h"
#include "Module/FloatingBall/View/FixedFloatingBallView.h"
#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Timer.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/LocalizedTable.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QMouseEvent>

namespace Rules = ControlDeviceTitleBarRules;

namespace {
const ColorAsset& kClock = Colors::color_control_device_toolbar_connect_time;
} // namespace

ControlDeviceTitleBar::ControlDeviceTitleBar(QWidget* parent)
    : BaseView(parent), connectTimeWidth(Rules::kInitialConnectTimeWidth), windowTabView_(new WindowTabView(this)),
      plusButtonContainerView_(new BaseView(this)), loadingImageView_(new RotatingImageView(plusButtonContainerView_)),
      connectStateBgView_(new BaseView(this)), connectTime_(new CustomLabel(this)),
      fixedFloatingBall_(new FixedFloatingBallView(this)) {
    hide();
    windowTabView_->delegate = this;

    QPointer<ControlDeviceTitleBar> weak(this);
    auto config = std::make_shared<NormalActionConfig>();
    config->contentType = NormalActionViewContentState::image;
    config->normalImage = assetImage("icon_window_tab_plus");
    config->hoverImage = assetImage("icon_window_tab_plus_hover");
    config->clickImage = assetImage("icon_window_tab_plus_highlight");
    config->mouseCallBack = [weak](MouseAction action) {
        if (weak && action == MouseAction::down)
            weak->addVirtualScreenClicked();
    };
    windowTabsPlusButton_ = new NormalActionView(config);
    windowTabsPlusButton_->setParent(plusButtonContainerView_);
    windowTabsPlusButton_->setToolTip(QString::fromStdString(LocalizedTable::text("Screen.Virtual.create")));
    loadingImageView_->setPixmap(assetImage("icon_window_tab_loading"));
    loadingImageView_->hide();

    connectStateView_ = new ConnectStateView(
        ControlDeviceTitleBarActionType::canCallSelfAll,
        [weak] {
            if (weak)
                NotificationCenter::defaultCenter().post("didClickConnectStateView", weak->controlDeviceWindow.data());
        },
        ConnectStateView::ViewScene::topMenu);
    connectStateView_->setParent(connectStateBgView_);
    connectStateView_->setLevel(ConnectStateLevel::high);

    connectTime_->setTextFont(namedFont(u"CourierNewPS-BoldMT", 12));
    connectTime_->setTextColor(kClock.color());
    connectTime_->setAlignment(Qt::AlignHCenter);
    connectTime_->setMaximumNumberOfLines(1);
    connectTime_->setAttribute(Qt::WA_TransparentForMouseEvents, true);

    timer_ = Timer::scheduled(1.0, true, [weak] {
        if (weak)
            weak->updateConnectTime();
    });
    updateConnectTime();
}

ControlDeviceTitleBar::~ControlDeviceTitleBar() = default;

// ---- Layout -------------------------------------------------------------------------------------------------------

void ControlDeviceTitleBar::layoutSubviews() {
    const int h = height();
    const int stripWidth = int(std::max(stripWidth_, stripMinimum_));
    // The bar starts one overhang left of its place (kTabOverhang), the strip one overhang before its tabs.
    windowTabView_->setGeometry(2, 0, stripWidth + 2 * WindowTabView::kOverhang, h);
    const int plus = plusButtonCollapsed_ ? 0 : int(Rules::kPlusButtonWidth);
    const int plusLeft = kTabOverhang + 2 + stripWidth;
    plusButtonContainerView_->setGeometry(plusLeft, (h - plus) / 2, plus, plus);
    windowTabsPlusButton_->setGeometry(0, 0, plus, plus);
    loadingImageView_->setGeometry(0, 0, plus, plus);
    const int stateLeft = plusLeft + plus + 8;
    const int state = int(Rules::kConnectStateWidth);
    connectStateBgView_->setGeometry(stateLeft, (h - state) / 2, state, state);
    connectStateView_->setGeometry(0, 0, state, state);
    const int timeLeft = stateLeft + state + 4;
    const int timeHeight = connectTime_->sizeHint().height();
    connectTime_->setGeometry(timeLeft, (h - timeHeight) / 2, int(connectTimeWidth), timeHeight);
    // The ball keeps to the right end unless the clock would come closer than 42 to it.
    const int ballWidth = fixedFloatingBall_->fittingWidth(int(Rules::kFloatingBallWidth));
    const int ballLeft = std::max(width() - 6 - ballWidth, timeLeft + int(connectTimeWidth) + 42);
    fixedFloatingBall_->setGeometry(ballLeft, (h - 28) / 2, ballWidth, 28);
}

void ControlDeviceTitleBar::calWindowTabViewSize() {
    const double barWidth = width() - kTabOverhang;
    const int shown = int(windowTabView_->viewModel().showingCellModels.size());
    const auto result = Rules::tabStripWidth(barWidth, shown, connectTimeWidth);
    if (!result)
        return;
    Log::debug("页签-当前:" + shortestText(barWidth) + "总长:" + shortestText(barWidth + 89) +
               "-剩余:" + shortestText(result->room) + "-最大:" + shortestText(result->maximum) +
               "-最小:" + shortestText(result->minimum) + "-结果:" + shortestText(result->width));
    stripWidth_ = result->width;
    stripMinimum_ = result->minimum;
    layoutSubviews();
}

// ---- Clock --------------------------------------------------------------------------------------------------------

void ControlDeviceTitleBar::updateConnectTime() {
    auto stats = model.lock();
    const long long seconds = Rules::elapsedSeconds(stats ? stats->startTime : 0, Clock::current().wallTime());
    const std::string text = Rules::connectTimeText(seconds);
    if (stats)
        stats->connectTime = text;
    connectTime_->setStringValue(QString::fromStdString(text));
    const QFontMetricsF metrics(namedFont(u"CourierNewPS-BoldMT", 12));
    connectTimeWidth = Rules::connectTimeWidth(metrics.horizontalAdvance(QString::fromStdString(text)));
    connectStateView_->setLevel(connectStateLevel(stats.get()));
    layoutSubviews();
}

// ---- Mouse --------------------------------------------------------------------------------------------------------

void ControlDeviceTitleBar::forwardToMoveable(QMouseEvent* event) {
    if (!moveableView || forwarding_)
        return;
    forwarding_ = true;
    const QPointF local = moveableView->mapFromGlobal(event->globalPosition());
    QMouseEvent copy(event->type(), local, event->globalPosition(), event->button(), event->buttons(),
                     event->modifiers());
    QCoreApplication::sendEvent(moveableView, &copy);
    forwarding_ = false;
}

void ControlDeviceTitleBar::mousePressEvent(QMouseEvent* event) {
    forwardToMoveable(event);
    event->accept();
    const QPoint point = event->position().toPoint();
    const char* name =
        connectStateBgView_->geometry().contains(point) ? "didClickConnectStateView" : "hideAllControlSecondaryMenu";
    NotificationCenter::defaultCenter().post(name, controlDeviceWindow.data());
}

void ControlDeviceTitleBar::mouseMoveEvent(QMouseEvent* event) {
    forwardToMoveable(event);
}

void ControlDeviceTitleBar::mouseReleaseEvent(QMouseEvent* event) {
    forwardToMoveable(event);
}

void ControlDeviceTitleBar::updateActionTypes(bool isEnabled, bool isStateDetailShown) {
    using A = ControlDeviceTitleBarActionType;
    const A items = isEnabled ? A::canCallSelfAll : (isStateDetailShown ? A::canCallSupperDown : A::noAction);
    const A state = isEnabled || isStateDetailShown ? A::canCallSelfAll : A::noAction;
    for (const auto& cell : windowTabView_->cells())
        if (cell)
            cell->action = items;
    windowTabsPlusButton_->action = items;
    connectStateView_->action = state;
    fixedFloatingBall_->action = items;
    fixedFloatingBall_->setAttribute(Qt::WA_TransparentForMouseEvents, items == A::canCallSupperDown);
}
