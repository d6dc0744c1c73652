#include "Module/Home/View/CustomPageControl.h"

#include "Resources/ColorAssets.h"
#include "Ruvane/Animation.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {
constexpr double kFadeSeconds = 1.0;
} // namespace

CustomPageControl::CustomPageControl() {
    resize(100, 8);
    setMouseTracking(true);
}

CustomPageControl::~CustomPageControl() {
    stopFades();
}

CustomPageGeometry CustomPageControl::geometry() const {
    if (!config_)
        return {};
    return {config_->dotCount, config_->dotSize, config_->dotSpacing};
}

void CustomPageControl::setPageConfig(std::optional<CustomPageConfig> config) {
    config_ = std::move(config);
    setVisible(config_ && config_->dotCount >= 2);
    // No highlight shows until the page is next set.
    stopFades();
    const size_t dots = size_t(std::max(0, config_ ? config_->dotCount : 0));
    highlight_.assign(dots, 0.0);
    shown_.assign(dots, 0.0);
    fades_.assign(dots, nullptr);
    currentPage_ = geometry().clamp(currentPage_);
    hovered_.reset();
    update();
}

void CustomPageControl::setCurrentPage(int page) {
    const auto dots = geometry();
    if (!dots.holds(page) || !dots.holds(currentPage_))
        return;
    const int old = std::exchange(currentPage_, page);
    fade(old, 0);
    fade(page, 1);
}

double CustomPageControl::highlightOpacity(int dot) const {
    return dot >= 0 && dot < dotCount() ? highlight_[size_t(dot)] : 0;
}

void CustomPageControl::fade(int dot, double to) {
    if (dot < 0 || dot >= dotCount())
        return;
    const auto index = size_t(dot);
    highlight_[index] = to;
    // A fade that takes over from one under way starts where the highlight is drawn now.
    if (auto& running = fades_[index])
        running->cancel();
    const double from = shown_[index];
    QPointer<CustomPageControl> self(this);
    fades_[index] = Ruvane::Animation::run(kFadeSeconds, Ruvane::Timing::standard, {[self, index, from, to](double t) {
                                               if (!self || index >= self->shown_.size())
                                                   return;
                                               self->shown_[index] = Ruvane::lerp(from, to, t);
                                               self->update();
                                           }});
}

void CustomPageControl::stopFades() {
    for (auto& running : fades_)
        if (running)
            running->cancel();
}

void CustomPageControl::paintEvent(QPaintEvent*) {
    if (!config_ || config_->dotCount == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const auto dots = geometry();
    QColor hoverColor = Colors::Brand_Brand2.color();
    hoverColor.setAlphaF(0.3);
    for (int i = 0; i < dots.count; ++i) {
        const auto c = dots.center(i, height());
        const QRectF square(c.x - dots.size / 2, c.y - dots.size / 2, dots.size, dots.size);
        painter.setBrush(hovered_ == i ? hoverColor : config_->inactiveColor);
        painter.drawEllipse(square);
        if (shown_[size_t(i)] > 0) {
            painter.setOpacity(shown_[size_t(i)]);
            painter.setBrush(config_->activeColor);
            painter.drawEllipse(square);
            painter.setOpacity(1);
        }
        if (hovered_ == i) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(hoverColor, 1));
            painter.drawEllipse(square);
            painter.setPen(Qt::NoPen);
        }
    }
}

void CustomPageControl::select(const QPointF& point) {
    if (ignoresPointer())
        return;
    const auto hit = geometry().hit({point.x(), point.y()}, height());
    if (!hit || *hit == currentPage_)
        return;
    setCurrentPage(*hit);
    if (scrollToPageBlock)
        scrollToPageBlock(*hit);
}

void CustomPageControl::hover(const QPointF& point) {
    if (ignoresPointer() || !config_)
        return;
    const auto hit = geometry().hit({point.x(), point.y()}, height());
    hovered_ = hit && *hit != currentPage_ ? hit : std::nullopt;
    update();
}

void CustomPageControl::mousePressEvent(QMouseEvent* event) {
    select(event->position());
}

void CustomPageControl::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        select(event->position());
    hover(event->position());
}

void CustomPageControl::enterEvent(QEnterEvent* event) {
    if (ignoresPointer())
        return;
    hover(event->position());
    setCursor(Qt::PointingHandCursor);
}

void CustomPageControl::leaveEvent(QEvent*) {
    if (ignoresPointer())
        return;
    hovered_.reset();
    setCursor(Qt::ArrowCursor);
    update();
}
