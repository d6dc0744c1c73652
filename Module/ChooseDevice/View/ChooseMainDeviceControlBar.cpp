#include "Module/ChooseDevice/View/ChooseMainDeviceControlBar.h"

#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"

#include <QMouseEvent>

namespace {

QColor withAlpha(const char* asset, double alpha) {
    QColor color = ColorAsset::named(asset).color();
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

ChooseMainDeviceControlBar::ChooseMainDeviceControlBar(double length, QWidget* parent)
    : BaseView(parent), state_(length) {
    setObjectName("chooseControlBar");
    barView_ = new BaseView(this);
    barView_->setLayerBackgroundColor(withAlpha("B000", 0.1));
    barView_->setCornerRadius(2);
    barView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    circleView_ = new BaseView(this);
    circleView_->setCornerRadius(2);
    circleView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setKnobOpaque(false);
    layoutSubviews();
}

void ChooseMainDeviceControlBar::layoutSubviews() {
    state_.setTrackWidth(width());
    barView_->setGeometry(0, 0, width(), height());
    circleView_->setGeometry(int(std::lround(state_.currentOffset())), 0, int(state_.length()), height());
}

bool ChooseMainDeviceControlBar::moveCircle(double x) {
    state_.setTrackWidth(width());
    if (!state_.moveCircle(x))
        return false;
    layoutSubviews();
    return true;
}

void ChooseMainDeviceControlBar::place(double offset) {
    state_.setTrackWidth(width());
    state_.place(offset);
    layoutSubviews();
}

void ChooseMainDeviceControlBar::setKnobOpaque(bool opaque) {
    circleView_->setLayerBackgroundColor(opaque ? Colors::B500.color() : withAlpha("B500", 0.2));
}

void ChooseMainDeviceControlBar::mousePressEvent(QMouseEvent* event) {
    state_.setTrackWidth(width());
    state_.mouseDown(event->position().x());
    event->accept();
}

void ChooseMainDeviceControlBar::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton))
        return;
    state_.setTrackWidth(width());
    const auto fraction = state_.mouseDragged(event->position().x());
    layoutSubviews();
    if (fraction && scrollCallBack)
        scrollCallBack(*fraction);
}

void ChooseMainDeviceControlBar::mouseReleaseEvent(QMouseEvent* event) {
    state_.mouseUp();
    setKnobOpaque(rect().contains(event->position().toPoint()));
}

void ChooseMainDeviceControlBar::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    setKnobOpaque(true);
}

void ChooseMainDeviceControlBar::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    setKnobOpaque(false);
}
