#include "Module/FloatingBall/View/TopMenu/ControlBar.h"

#include "Common/Storage/KeyValueStorageManager.h"
#include "Extension/AppFont.h"
#include "Module/FloatingBall/CustomBitrateScale.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"

#include <QLabel>
#include <QMouseEvent>
#include <cmath>

ControlBar::Look ControlBar::topMenuLook() {
    return {appFont(12, QFont::Medium),
            Colors::N100.color(),
            Colors::color_bg_6.color(),
            3,
            Colors::color_primary_normal.color(),
            3,
            Colors::N000.color(),
            5};
}

ControlBar::ControlBar(int valueMin, int valueMax, int defaultValue, double length, QWidget* parent)
    : ControlBar(valueMin, valueMax, defaultValue, length, topMenuLook(), parent) {}

ControlBar::ControlBar(int valueMin, int valueMax, int defaultValue, double length, const Look& look, QWidget* parent)
    : BaseView(parent), valueMin_(valueMin), valueMax_(valueMax), defaultValue_(defaultValue), length_(length),
      valueLabel_(new QLabel(this)), barView_(new BaseView(this)), readyView_(new BaseView(barView_)),
      circleView_(new BaseView(this)) {
    valueLabel_->setFont(look.valueFont);
    QPalette palette = valueLabel_->palette();
    palette.setColor(QPalette::WindowText, look.valueColor);
    valueLabel_->setPalette(palette);
    barView_->setLayerBackgroundColor(look.track);
    barView_->setCornerRadius(look.trackRadius);
    readyView_->setLayerBackgroundColor(look.fill);
    readyView_->setCornerRadius(look.fillRadius);
    circleView_->setLayerBackgroundColor(look.knob);
    circleView_->setCornerRadius(look.knobRadius);
    barView_->setGeometry(5, 6, int(length_), 6);
    setFill(0);
    valueLabel_->setGeometry(5 + int(length_) + 10, 0, 40, 18);
    resize(5 + int(length_) + 10 + 40, 18);
}

void ControlBar::setFill(double width) {
    readyView_->setGeometry(0, 0, int(std::lround(width)), barView_->height());
    const int centreX = barView_->x() + int(std::lround(width));
    circleView_->setGeometry(centreX - 5, barView_->geometry().center().y() - 4, 10, 10);
}

double ControlBar::fillWidth() const {
    return readyView_->width();
}

QString ControlBar::valueText() const {
    return valueLabel_->text();
}

void ControlBar::showEvent(QShowEvent* event) {
    BaseView::showEvent(event);
    const auto device = deviceIdentify ? deviceIdentify() : std::nullopt;
    if (!device)
        return;
    const auto saved = KeyValueStorageManager::shared().gameModeMouseSpeed.get();
    const auto found = saved.find(*device);
    updateValue(found == saved.end() ? defaultValue_ : int(found->second));
}

void ControlBar::updateValue(int value) {
    nowValue_ = value;
    valueLabel_->setText(QString::number(value));
    setFill(ControlBarRule::fillWidth(value, barView_->width(), valueMin_, valueMax_));
    const auto device = deviceIdentify ? deviceIdentify() : std::nullopt;
    if (device)
        KeyValueStorageManager::shared().gameModeMouseSpeed.modify([&](auto& values) { values[*device] = value; });
}

void ControlBar::followPointer(const QMouseEvent* event) {
    const double x = event->position().x() - barView_->x();
    int value = 0;
    // A track without width yet gives no value.
    if (!ControlBarRule::valueAt(x, barView_->width(), valueMin_, valueMax_, value))
        return;
    nowValue_ = value;
    valueLabel_->setText(QString::number(value));
    setFill(x);
}

void ControlBar::mousePressEvent(QMouseEvent* event) {
    event->accept();
    followPointer(event);
}

void ControlBar::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    followPointer(event);
}

void ControlBar::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    updateValue(nowValue_);
}
