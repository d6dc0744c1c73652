#include "Common/UI/SpinningIndicator.h"

#include "Ruvane/Animation.h"

#include <QPainter>
#include <QPointer>

SpinningIndicator::SpinningIndicator(QWidget* parent, int side) : BaseView(parent) {
    setFixedSize(side, side);
}

SpinningIndicator::~SpinningIndicator() {
    stopAnimation();
}

void SpinningIndicator::startAnimation() {
    running_ = true;
    updateTurning();
    update();
}

void SpinningIndicator::stopAnimation() {
    running_ = false;
    updateTurning();
    update();
}

void SpinningIndicator::showEvent(QShowEvent* event) {
    BaseView::showEvent(event);
    updateTurning();
}

void SpinningIndicator::hideEvent(QHideEvent* event) {
    BaseView::hideEvent(event);
    updateTurning();
}

void SpinningIndicator::updateTurning() {
    if (!running_ || !isVisible()) {
        if (auto turn = std::exchange(turn_, nullptr))
            turn->cancel();
        return;
    }
    if (turn_)
        return;
    QPointer<SpinningIndicator> self(this);
    turn_ = Ruvane::Animation::repeating(1.0, Ruvane::Timing::linear, {[self](double t) {
                                             if (self) {
                                                 self->phase_ = t;
                                                 self->update();
                                             }
                                         }});
    turn_->drawsIn(this);
}

void SpinningIndicator::draw(QPainter& painter) {
    if (!running_)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c(width() / 2.0, height() / 2.0);
    const int spokes = 8;
    const int lead = static_cast<int>(phase_ * spokes);
    for (int i = 0; i < spokes; ++i) {
        const double alpha = 0.25 + 0.75 * ((spokes + i - lead) % spokes) / double(spokes - 1);
        painter.save();
        painter.translate(c);
        painter.rotate(360.0 * i / spokes);
        painter.setPen(QPen(QColor(255, 255, 255, static_cast<int>(alpha * 255)), 1.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -width() / 4.0), QPointF(0, -width() / 2.0 + 1));
        painter.restore();
    }
}
