#include "Extension/RotatingImageView.h"

#include "Platform/Clock.h"
#include "Platform/Timer.h"

#include <QPainter>
#include <QPointer>
#include <cmath>

namespace {
constexpr double kFrameInterval = 1.0 / 60.0;
}

RotatingImageView::RotatingImageView(QWidget* parent) : QWidget(parent) {}

RotatingImageView::~RotatingImageView() = default;

void RotatingImageView::setPixmap(const QPixmap& pixmap) {
    pixmap_ = pixmap;
    updateGeometry();
    update();
}

void RotatingImageView::startInfiniteRotation(double duration, bool clockwise) {
    if (infinite_ || duration <= 0) {
        return;
    }
    infinite_ = Spin{Clock::current().now(), duration, clockwise};
    updateTicking();
}

void RotatingImageView::stopInfiniteRotation() {
    if (!infinite_) {
        return;
    }
    infinite_.reset();
    updateTicking();
    update();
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
    const double degrees = (turns - std::floor(turns)) * 360.0;
    return spin->clockwise ? degrees : (degrees == 0 ? 0 : 360.0 - degrees);
}

QSize RotatingImageView::sizeHint() const {
    return pixmap_.deviceIndependentSize().toSize();
}

void RotatingImageView::updateTicking() {
    if (!infinite_ && !plain_) {
        ticker_.reset();
        return;
    }
    if (!ticker_) {
        QPointer<RotatingImageView> self(this);
        ticker_ = std::make_unique<Timer>(kFrameInterval, true, [self] {
            if (self) {
                self->update();
            }
        });
    }
}

void RotatingImageView::paintEvent(QPaintEvent*) {
    if (pixmap_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF size = pixmap_.deviceIndependentSize();
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(angle());
    painter.drawPixmap(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), pixmap_,
                       QRectF(QPointF(0, 0), pixmap_.size()));
}
