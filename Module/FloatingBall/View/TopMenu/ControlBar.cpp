#include "Module/FloatingBall/View/TopMenu/ControlBar.h"

#include "Common/Storage/KeyValueStorageManager.h"
#include "Extension/AppFont.h"
#include "Module/FloatingBall/CustomBitrateScale.h"
#include "Resources/ColorAsset.h"

#include <QLabel>
#include <QMouseEvent>
#include <cmath>

ControlBar::ControlBar(int valueMin, int valueMax, int defaultValue, double length, QWidget* parent)
    : BaseView(parent), valueMin_(valueMin), valueMax_(valueMax), defaultValue_(defaultValue), length_(length),
      valueLabel_(new QLabel(this)), barView_(new BaseView(this)), readyView_(new BaseView(barView_)),
      circleView_(new BaseView(this)) {
    valueLabel_->setFont(appFont(12, QFont::Medium));
    QPalette palette = valueLabel_->palette();
    palette.setColor(QPalette::WindowText, ColorAsset("N100").color());
    valueLabel_->setPalette(palette);
    barView_->setLayerBackgroundColor(ColorAsset("color-bg-6").color());
    barView_->setCornerRadius(3);
    readyView_->setLayerBackgroundColor(ColorAsset("color-primary-normal").color());
    readyView_->setCornerRadius(3);
    circleView_->setLayerBackgroundColor(ColorAsset("N000").color());
    circleView_->setCornerRadius(5);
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
