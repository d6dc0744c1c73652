/*
 * Draws the custom-bitrate row and turns presses and slider moves into menu reports. The menu
 * pushes the current setting in through update(), which fills the tick, slider and value text with
 * the slider's signals held back. User input goes the other way: a press on the switch line or a
 * drag first asks checkVersion, then sends a FloatingBallMenuItemData through one of the two
 * change closures. Slider positions run from 0 to kSliderSteps and are divided down to 0..1 before
 * CustomBitrateScale converts them. layoutRow() places each child by hand, so it runs again
 * whenever the value text changes.
 */
#include "Module/FloatingBall/View/FloatingBallCustomBitrateCell.h"

#include "Common/UI/CustomLabel.h"
#include "Common/UI/FinalValueSliderCell.h"
#include "Extension/AppFont.h"
#include "Module/FloatingBall/CustomBitrateScale.h"
#include "Platform/DispatchQueue.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/ImageView.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QSlider>
#include <algorithm>
#include <memory>

namespace {

// How long the pressed look stays before the row returns to its hover or idle look.
constexpr double kClickFlashSeconds = 0.2;
constexpr int kSliderValueGap = 8;

// With a null parent the caller owns the label; the constructor uses that for its throwaway
// measuring label.
CustomLabel* label(QWidget* parent, const std::string& text, const char* colour) {
    auto* made = new CustomLabel(parent);
    made->setStringValue(QString::fromStdString(text));
    made->setTextFont(appFont(13));
    made->setTextColor(ColorAsset::named(colour).color());
    return made;
}

} // namespace

// Creation order is stacking order. The background comes first and lies under the icon and title,
// while the hover view comes after them and lies on top, so it gets the Enter and Leave events for
// the whole switch line.
FloatingBallCustomBitrateCell::FloatingBallCustomBitrateCell(QWidget* parent)
    : BaseView(parent), backgroud_(new BaseView(this)), hoverView_(nullptr), checkIcon_(nullptr), switchTitle_(nullptr),
      lineView_(nullptr), line_(nullptr), valueTitle_(nullptr), slider_(nullptr), sliderCell_(nullptr),
      nowValue_(nullptr) {
    setWantsLayer(true);
    backgroud_->setWantsLayer(true);
    backgroud_->setCornerRadius(4);
    checkIcon_ = new Ruvane::ImageView(assetImage("floating_Ball_Menu_click_normal"), this);
    checkIcon_->hide();
    switchTitle_ = label(this, LocalizedTable::text("Control.Menu.CustomBitrateSetting.StartCustomBitrate.title"),
                         "color-floating-ball-menu-normal-system-title-normal");
    hoverView_ = new BaseView(this);
    hoverView_->setMouseTracking(true);
    hoverView_->setAttribute(Qt::WA_Hover, true);
    hoverView_->installEventFilter(this);
    lineView_ = new BaseView(this);
    line_ = new BaseView(lineView_);
    line_->setLayerBackgroundColor(Colors::color_floating_ball_menu_normal_system_line_background.color());
    valueTitle_ =
        label(this, LocalizedTable::text("Control.Menu.CustomBitrateSetting.StartCustomBitrate.description.title"),
              "color-floating-ball-menu-custom-bitrate-title");
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setRange(0, kSliderSteps);
    slider_->setTracking(true);
    sliderCell_ = new FinalValueSliderCell(slider_);
    nowValue_ = label(this, "30/500Mbps", "color-floating-ball-menu-custom-bitrate-value");
    {
        // Measured once with the same font as nowValue_, before the first layoutRow() call, which
        // needs the width to size the slider.
        const std::unique_ptr<CustomLabel> widest(
            label(nullptr, "500/500Mbps", "color-floating-ball-menu-custom-bitrate-value"));
        widestValueWidth_ = widest->sizeHint().width();
    }
    QPointer<FloatingBallCustomBitrateCell> weak(this);
    sliderCell_->canTracking = [weak] { return weak && weak->sliderCanTrack(); };
    // The value arrives in slider steps; as a double it divides without truncation, so 2500
    // becomes 0.25.
    sliderCell_->onEndTracking = [weak](double value) {
        if (weak)
            weak->sliderEndTracking(value / kSliderSteps);
    };
    // isSliderDown() lets drags through and drops changes made by keyboard, wheel or code.
    QObject::connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        if (slider_->isSliderDown())
            sliderValueChanged(double(value) / kSliderSteps);
    });
    setFixedSize(kWidth, kHeight);
    setLookState(0);
    // Qt holds back the resize event of a hidden widget until it is shown, so the children are
    // placed here at once.
    layoutRow();
}

void FloatingBallCustomBitrateCell::resizeEvent(QResizeEvent* event) {
    BaseView::resizeEvent(event);
    layoutRow();
}

// The row is a 24-point switch line, a 9-point strip holding the separator, and the slider line.
// With a height of 60 the slider line's title starts at 24 + 9 + 4 = 37 and is 60 - 6 - 37 = 17
// high.
void FloatingBallCustomBitrateCell::layoutRow() {
    const int w = width();
    backgroud_->setGeometry(5, 0, w - 10, 24);
    hoverView_->setGeometry(backgroud_->geometry());
    const QSize icon = checkIcon_->sizeHint();
    checkIcon_->setGeometry(5, (24 - icon.height()) / 2, icon.width(), icon.height());
    const int titleLeft = 5 + icon.width();
    switchTitle_->setGeometry(titleLeft, 2, w - 5 - titleLeft, 20);
    lineView_->setGeometry(5, 24, w - 10, 9);
    line_->setGeometry(5, 4, lineView_->width() - 10, 1);
    const QSize valueSize = valueTitle_->sizeHint();
    const int valueTop = 24 + 9 + 4;
    valueTitle_->setGeometry(10, valueTop, valueSize.width(), height() - 6 - valueTop);
    const int centre = valueTitle_->geometry().center().y();
    const int sliderHeight = slider_->sizeHint().height();
    // QRect::right() is the last column inside the rectangle, hence the + 1 before the 16-point
    // gap. A title 50 wide ends at column 59, so the slider starts at 76; with a widest value of
    // 70, 282 - 10 - 70 - 8 - 76 = 118 points remain and the clamp makes it 110.
    const int sliderLeft = valueTitle_->geometry().right() + 1 + 16;
    // The widest value the row shows keeps its gap from the slider's end; wider fonts than the slider's 110 points
    // allow for shorten the slider rather than run it into the text.
    const int sliderWidth = std::clamp(w - 10 - widestValueWidth_ - kSliderValueGap - sliderLeft, 0, 110);
    slider_->setGeometry(sliderLeft, centre - sliderHeight / 2, sliderWidth, sliderHeight);
    const QSize nowSize = nowValue_->sizeHint();
    nowValue_->setGeometry(w - 10 - nowSize.width(), centre - nowSize.height() / 2, nowSize.width(), nowSize.height());
}

// A missing isEnable counts as off and a missing value becomes kDefaultBitrate, so the row can be
// drawn before a setting is known.
void FloatingBallCustomBitrateCell::update(const std::optional<std::string>& deviceIdentify,
                                           std::optional<std::int64_t> value, std::optional<bool> isEnable) {
    deviceIdentify_ = deviceIdentify;
    userEnable_ = isEnable.value_or(false);
    userValue_ = value.value_or(CustomBitrateScale::kDefaultBitrate);
    checkIcon_->setVisible(userEnable_);
    // Without the blocker, a refresh during a drag would pass the isSliderDown() test and come
    // back as if the user had moved the slider.
    const QSignalBlocker quiet(slider_);
    // Rounded, because a product just under a whole step would otherwise be cut to the step below.
    slider_->setValue(int(std::lround(CustomBitrateScale::convertBitrateToProgress(userValue_) * kSliderSteps)));
    nowValue_->setStringValue(QString::number(userValue_) + "/500Mbps");
    layoutRow();
}

QString FloatingBallCustomBitrateCell::nowValueText() const {
    return nowValue_->stringValue();
}

// Asks isHidden() because isVisible() would be false for a ticked row while its menu is closed.
bool FloatingBallCustomBitrateCell::isCheckIconVisible() const {
    return !checkIcon_->isHidden();
}

void FloatingBallCustomBitrateCell::setLookState(int state) {
    const bool highlighted = isHighlightedLook(state);
    backgroud_->setLayerBackgroundColor(
        highlighted ? std::optional<QColor>(Colors::color_floating_ball_menu_normal_system_background_hover.color())
                    : std::nullopt);
    checkIcon_->setImage(
        assetImage(highlighted ? "floating_Ball_Menu_click_hover" : "floating_Ball_Menu_click_normal"));
    switchTitle_->setTextColor(highlighted ? Colors::color_floating_ball_menu_normal_system_title_hover.color()
                                           : Colors::color_floating_ball_menu_normal_system_title_normal.color());
}

// Watches without consuming: the event goes on to the base class either way.
bool FloatingBallCustomBitrateCell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == hoverView_) {
        if (event->type() == QEvent::Enter)
            setLookState(1);
        else if (event->type() == QEvent::Leave)
            setLookState(0);
    }
    return BaseView::eventFilter(watched, event);
}

// The flag is set before the report goes out, so later steps of the same drag find custom bitrate
// on and do not report the switch again.
void FloatingBallCustomBitrateCell::switchOn() {
    userEnable_ = true;
    checkIcon_->show();
    auto report = std::make_shared<FloatingBallMenuItemData>();
    report->action = FloatingBallMenuAction::startCustomBitrateSetting;
    report->value = true;
    if (switchCustomBitrateChange)
        switchCustomBitrateChange(report);
}

void FloatingBallCustomBitrateCell::mousePressEvent(QMouseEvent* event) {
    // The hover view lets the press through to the row.
    const QPoint inHover = hoverView_->mapFrom(this, event->position().toPoint());
    // Presses outside the switch line are swallowed, and so is one that arrives while an earlier
    // press is still inside checkVersion or the switch closure.
    if (!hoverView_->rect().contains(inHover) || inMouseDown_) {
        event->accept();
        return;
    }
    inMouseDown_ = true;
    setLookState(2);
    QPointer<FloatingBallCustomBitrateCell> weak(this);
    // The weak pointer covers a cell deleted within the delay, for instance by a menu rebuild. The
    // pointer position is read when the timer fires, as it may have left the line since the press.
    DispatchQueue::main().asyncAfter(kClickFlashSeconds, [weak] {
        if (!weak)
            return;
        weak->setLookState(0);
        const bool inside = weak->hoverView_->rect().contains(weak->hoverView_->mapFromGlobal(QCursor::pos()));
        weak->setLookState(inside ? 1 : 0);
    });
    // A click only ever switches custom bitrate on.
    if (!userEnable_ && checkVersion && checkVersion(true))
        switchOn();
    inMouseDown_ = false;
    event->accept();
}

void FloatingBallCustomBitrateCell::mouseReleaseEvent(QMouseEvent* event) {
    setLookState(3);
    // Accepted so that Qt does not pass the release on to the parent widget.
    event->accept();
}

// With no checkVersion set the answer is true, whereas the two methods below treat that case as a
// refusal. Passing true lets the check offer the upgrade; they pass false so that a drag does not
// offer it at each step.
bool FloatingBallCustomBitrateCell::sliderCanTrack() {
    return !(checkVersion && !checkVersion(true));
}

void FloatingBallCustomBitrateCell::sliderValueChanged(double progress) {
    const std::int64_t bitrate = CustomBitrateScale::convertProgressToBitrate(progress);
    if (!checkVersion || !checkVersion(false))
        return;
    // Moving to another bitrate also turns the setting on. With 30 stored, a step that still
    // converts to 30 leaves it off and 31 switches it on. userValue_ keeps the last value from
    // update(), since the drag changes just the text.
    if (!userEnable_ && bitrate != userValue_)
        switchOn();
    nowValue_->setStringValue(QString::number(bitrate) + "/500Mbps");
    layoutRow();
}

// The bitrate itself is reported here, at the end of the drag, so intermediate steps do not reach
// customBitrateChange.
void FloatingBallCustomBitrateCell::sliderEndTracking(double progress) {
    if (!checkVersion || !checkVersion(false))
        return;
    auto report = std::make_shared<FloatingBallMenuItemData>();
    report->action = FloatingBallMenuAction::selectCustomBitrateRange;
    report->value = CustomBitrateScale::convertProgressToBitrate(progress);
    if (customBitrateChange)
        customBitrateChange(report);
}
