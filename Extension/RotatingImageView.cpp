/*
 * Paints a pixmap turned about the widget's centre by an angle worked out from the clock. Two
 * independent spins, infinite_ and plain_, hold a start time, a duration and a direction; the
 * methods that set or clear one then call updateTicking(), which keeps a single repeating
 * animation while either exists. That animation only asks for repaints, and paintEvent() reads
 * angle() afresh, so a skipped frame does not shift the rotation.
 */
#include "Extension/RotatingImageView.h"

#include "Common/Log/Log.h"
#include "Extension/Double+Text.h"
#include "Platform/Clock.h"
#include "Ruvane/Animation.h"

#include <QPainter>
#include <QPointer>
#include <cmath>
#include <utility>

namespace {
// Durations read as the interval they are: "1.0", "0.8".
std::string durationText(double seconds) {
    std::string text = shortestText(seconds);
    // A text with a point, an exponent or the n of "nan" or "inf" stays as it is; a bare "1"
    // becomes "1.0".
    if (text.find_first_of(".en") == std::string::npos)
        text += ".0";
    return text;
}
} // namespace

RotatingImageView::RotatingImageView(QWidget* parent) : QWidget(parent) {}

RotatingImageView::~RotatingImageView() {
    if (ticker_)
        ticker_->cancel();
}

void RotatingImageView::setPixmap(const QPixmap& pixmap) {
    pixmap_ = pixmap;
    // sizeHint() follows the pixmap, so layouts must ask for it again.
    updateGeometry();
    update();
}

void RotatingImageView::startInfiniteRotation(double duration, bool clockwise) {
    if (infinite_) {
        Log::debug("图片旋转 - 已在旋转中，忽略重复调用");
        return;
    }
    // A zero duration would make angle() divide by zero.
    if (duration <= 0) {
        return;
    }
    Log::debug("图片旋转 - 开始旋转动画，持续时间: " + durationText(duration) +
               "秒，顺时针: " + (clockwise ? "true" : "false"));
    infinite_ = Spin{Clock::current().now(), duration, clockwise};
    updateTicking();
    Log::debug("图片旋转 - 旋转动画已启动");
}

void RotatingImageView::stopInfiniteRotation() {
    if (!infinite_) {
        Log::debug("图片旋转 - 未在旋转中，忽略停止调用");
        return;
    }
    Log::debug("图片旋转 - 停止旋转动画");
    infinite_.reset();
    updateTicking();
    update();
    Log::debug("图片旋转 - 旋转动画已停止");
}

void RotatingImageView::startRotation(double duration) {
    if (plain_ || duration <= 0) {
        return;
    }
    plain_ = Spin{Clock::current().now(), duration, true};
    updateTicking();
}

void RotatingImageView::removeRotation() {
    if (!plain_) {
        return;
    }
    plain_.reset();
    updateTicking();
    update();
}

double RotatingImageView::angle() const {
    // The spin started last is the one on screen.
    const Spin* spin = plain_ ? &*plain_ : (infinite_ ? &*infinite_ : nullptr);
    if (!spin) {
        return 0;
    }
    const double turns = (Clock::current().now() - spin->start) / spin->duration;
    // Only the fraction of a turn counts: 2.5 s into a 2 s spin is 1.25 turns, so 90 degrees, or
    // 270 when counter-clockwise.
    const double degrees = (turns - std::floor(turns)) * 360.0;
    return spin->clockwise ? degrees : (degrees == 0 ? 0 : 360.0 - degrees);
}

QSize RotatingImageView::sizeHint() const {
    return pixmap_.deviceIndependentSize().toSize();
}

void RotatingImageView::updateTicking() {
    if (!infinite_ && !plain_) {
        // Empties the member before cancelling, so code run by cancel() already finds no ticker.
        if (auto ticker = std::exchange(ticker_, nullptr))
            ticker->cancel();
        return;
    }
    if (ticker_)
        return;
    // The angle is read from the clock when painting; the animation only paces the repaints.
    QPointer<RotatingImageView> self(this);
    // The period of 1.0 has no bearing on the speed of a spin, which comes from its own duration.
    ticker_ = Ruvane::Animation::repeating(1.0, Ruvane::Timing::linear, {[self](double) {
                                               if (self)
                                                   self->update();
                                           }});
    ticker_->drawsIn(this);
}

void RotatingImageView::paintEvent(QPaintEvent*) {
    if (pixmap_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF size = pixmap_.deviceIndependentSize();
    // Puts the origin at the widget's centre, because rotate() turns about the origin; the pixmap
    // is then drawn centred on it.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(angle());
    painter.drawPixmap(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), pixmap_,
                       QRectF(QPointF(0, 0), pixmap_.size()));
}
