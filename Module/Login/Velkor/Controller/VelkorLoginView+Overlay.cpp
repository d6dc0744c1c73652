#include "Extension/QtHexColor.h"
#include "Module/Login/Velkor/Controller/VelkorLoginView.h"
#include "Platform/DispatchQueue.h"
#include "Resources/AssetImage.h"
#include "Ruvane/Animation.h"

#include <QMouseEvent>
#include <QPainter>

VelkorLoginView::LoadingOverlay::LoadingOverlay(QWidget* parent) : QWidget(parent) {
    spinner_ = assetImage("home_icon_loading");
    // Nothing to see and nothing taken until a sign-in starts.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    hide();
}

VelkorLoginView::LoadingOverlay::~LoadingOverlay() {
    if (fade_)
        fade_->cancel();
    if (spin_)
        spin_->cancel();
}

QRect VelkorLoginView::LoadingOverlay::cardRect() const {
    return QRect(width() / 2 - kCardSize / 2, height() / 2 - kCardSize / 2 - kCardRise, kCardSize, kCardSize);
}

void VelkorLoginView::LoadingOverlay::setOpacity(double opacity) {
    opacity_ = opacity;
    update();
}

void VelkorLoginView::LoadingOverlay::loadingChanged(bool loading) {
    ++generation_;
    if (fade_)
        fade_->cancel();
    QPointer<LoadingOverlay> self(this);
    if (loading) {
        shouldShow_ = true;
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        show();
        raise();
        setOpacity(0);
        rotation_ = 0;
        fade_ = Ruvane::Animation::run(kFade, Ruvane::Timing::easeIn, {[self](double p) {
                                           if (self)
                                               self->setOpacity(p);
                                       }});
        if (spin_)
            spin_->cancel();
        // One turn a second, for as long as the overlay shows.
        spin_ = Ruvane::Animation::repeating(1.0, Ruvane::Timing::linear, {[self](double p) {
                                                 if (!self)
                                                     return;
                                                 self->rotation_ = 360.0 * p;
                                                 self->update();
                                             }});
        spin_->drawsIn(this);
        return;
    }
    const double from = opacity_;
    fade_ = Ruvane::Animation::run(kFade, Ruvane::Timing::easeOut, {[self, from](double p) {
                                       if (self)
                                           self->setOpacity(from * (1 - p));
                                   }});
    DispatchQueue::main().asyncAfter(kFade, [self, generation = generation_] {
        if (!self || self->generation_ != generation)
            return;
        self->shouldShow_ = false;
        self->rotation_ = 0;
        if (self->spin_)
            self->spin_->cancel();
        self->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        self->hide();
    });
}

void VelkorLoginView::LoadingOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

void VelkorLoginView::LoadingOverlay::mousePressEvent(QMouseEvent* event) {
    // Taken and dropped: nothing under the overlay may be clicked while a sign-in runs.
    event->accept();
}

void VelkorLoginView::LoadingOverlay::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void VelkorLoginView::LoadingOverlay::paintEvent(QPaintEvent*) {
    if (!shouldShow_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(opacity_);
    const QRectF card = QRectF(cardRect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QColor border = hexColor(u"#757575");
    border.setAlphaF(0.45f);
    painter.setPen(QPen(border, 0.5));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(card, 8, 8);
    if (spinner_.isNull())
        return;
    painter.translate(card.center());
    painter.rotate(rotation_);
    const QSize fitted = spinner_.size().scaled(kSpinnerSize, kSpinnerSize, Qt::KeepAspectRatio);
    painter.drawPixmap(QRectF(-fitted.width() / 2.0, -fitted.height() / 2.0, fitted.width(), fitted.height()), spinner_,
                       QRectF(spinner_.rect()));
}
