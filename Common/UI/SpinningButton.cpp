#include "Common/UI/SpinningButton.h"

#include "Ruvane/Animation.h"

#include <QPainter>
#include <QPointer>
#include <numbers>

void SpinningButton::spinOnce() {
    QPointer<SpinningButton> self(this);
    auto turn = Ruvane::Animation::run(kTurnSeconds, Ruvane::Timing::linear, {[self](double t) {
                                           if (self) {
                                               self->rotation_ = -2 * std::numbers::pi * t;
                                               self->update();
                                           }
                                       }},
                                       [self] {
                                           // The layer shows its own value again once the turn is over.
                                           if (self) {
                                               self->rotation_ = 0;
                                               self->forgetAnimation(kRotationKey);
                                               self->update();
                                           }
                                       });
    addAnimation(kRotationKey, std::move(turn));
}

double SpinningButton::rotation() const {
    // A turn that was removed before its end leaves the button upright.
    return animationForKey(kRotationKey) ? rotation_ : 0;
}

void SpinningButton::draw(QPainter& painter) {
    const double turn = rotation();
    if (turn == 0) {
        Ruvane::MacButton::draw(painter);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(-turn * 180.0 / std::numbers::pi);
    painter.translate(-width() / 2.0, -height() / 2.0);
    Ruvane::MacButton::draw(painter);
    painter.restore();
}
