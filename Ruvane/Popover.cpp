#include "Ruvane/Popover.h"

#include "Ruvane/ViewController.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRegion>
#include <QScreen>
#include <algorithm>

namespace Ruvane {

namespace {

constexpr int kGap = 2;

bool vertical(PopoverEdge edge) {
    return edge == PopoverEdge::below || edge == PopoverEdge::above;
}

QSize withArrow(QSize content, PopoverEdge edge) {
    const QSize framed = content + QSize(2 * Popover::kBorder, 2 * Popover::kBorder);
    return vertical(edge) ? QSize(framed.width(), framed.height() + Popover::kArrowHeight)
                          : QSize(framed.width() + Popover::kArrowHeight, framed.height());
}

} // namespace

QRect Popover::contentRect(QSize content, PopoverEdge edge) {
    switch (edge) {
    case PopoverEdge::below:
        return {QPoint(kBorder, kArrowHeight + kBorder), content};
    case PopoverEdge::maxX:
        return {QPoint(kArrowHeight + kBorder, kBorder), content};
    case PopoverEdge::above:
    case PopoverEdge::minX:
        break;
    }
    return {QPoint(kBorder, kBorder), content};
}

QPainterPath Popover::chrome() const {
    const QRectF body = QRectF(contentRect(contentSize_, edge_)).adjusted(-kBorder, -kBorder, kBorder, kBorder);
    QPainterPath bubble;
    bubble.addRoundedRect(body, kChromeRadius, kChromeRadius);
    // The arrow's tip sits on the popover's own edge, across from the anchor's middle, clear of the corners.
    const double half = kArrowWidth / 2.0;
    const double along = vertical(edge_) ? body.center().x() : body.center().y();
    const double lowest = (vertical(edge_) ? body.left() : body.top()) + kChromeRadius + half;
    const double highest = (vertical(edge_) ? body.right() : body.bottom()) - kChromeRadius - half;
    const double tip = arrowAt_ && lowest <= highest ? std::clamp(double(*arrowAt_), lowest, highest) : along;
    QPolygonF arrow;
    switch (edge_) {
    case PopoverEdge::below:
        arrow << QPointF(tip - half, body.top() + 1) << QPointF(tip, 0) << QPointF(tip + half, body.top() + 1);
        break;
    case PopoverEdge::above:
        arrow << QPointF(tip - half, body.bottom() - 1) << QPointF(tip, height())
              << QPointF(tip + half, body.bottom() - 1);
        break;
    case PopoverEdge::maxX:
        arrow << QPointF(body.left() + 1, tip - half) << QPointF(0, tip) << QPointF(body.left() + 1, tip + half);
        break;
    case PopoverEdge::minX:
        arrow << QPointF(body.right() - 1, tip - half) << QPointF(width(), tip)
              << QPointF(body.right() - 1, tip + half);
        break;
    }
    QPainterPath pointer;
    pointer.addPolygon(arrow);
    pointer.closeSubpath();
    return bubble.united(pointer);
}

// The bubble's border, drawn above the content: the content's square corners reach over the border's arcs.
class Popover::Border final : public QWidget {
public:
    explicit Border(Popover& popover) : QWidget(&popover), popover_(popover) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The window is cut to the shape, so a pen on its edge would lose its outer half: the border is the band
        // just inside the edge, filled, arcs and arrow included.
        const QPainterPath shape = popover_.chrome();
        QPainterPathStroker edge;
        edge.setWidth(2 * kBorder);
        edge.setJoinStyle(Qt::MiterJoin);
        const QPainterPath inside = shape.subtracted(edge.createStroke(shape));
        painter.fillPath(shape.subtracted(inside), QColor(0, 0, 0, 60));
    }

private:
    Popover& popover_;
};

void Popover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(chrome(), Qt::white);
}

Popover::Popover() : QWidget(nullptr), border_(new Border(*this)) {
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
}

Popover::~Popover() {
    if (content_ && content_->isViewLoaded() && content_->view()->parentWidget() == this)
        content_->view()->setParent(nullptr);
}

void Popover::setContentViewController(std::shared_ptr<ViewController> controller) {
    if (content_ && content_->isViewLoaded() && content_->view()->parentWidget() == this)
        content_->view()->setParent(nullptr);
    content_ = std::move(controller);
    if (!content_)
        return;
    QWidget* view = content_->view();
    if (contentSize_.isEmpty())
        contentSize_ = view->size();
    view->setParent(this);
    view->setGeometry(QRect(QPoint(0, 0), contentSize_));
    view->show();
    border_->raise();
}

void Popover::setContentSize(QSize size) {
    contentSize_ = size;
    resize(size);
    if (content_)
        content_->view()->setGeometry(QRect(QPoint(0, 0), size));
}

QRect Popover::placement(const QRect& anchor, QSize size, PopoverEdge edge) {
    const QPoint c(anchor.x() + anchor.width() / 2, anchor.y() + anchor.height() / 2);
    switch (edge) {
    case PopoverEdge::below:
        return {QPoint(c.x() - size.width() / 2, anchor.bottom() + 1 + kGap), size};
    case PopoverEdge::above:
        return {QPoint(c.x() - size.width() / 2, anchor.top() - kGap - size.height()), size};
    case PopoverEdge::minX:
        return {QPoint(anchor.left() - kGap - size.width(), c.y() - size.height() / 2), size};
    case PopoverEdge::maxX:
        return {QPoint(anchor.right() + 1 + kGap, c.y() - size.height() / 2), size};
    }
    return {anchor.topLeft(), size};
}

QRect Popover::placement(const QRect& anchor, QSize size, PopoverEdge edge, const QRect& screen) {
    QRect placed = placement(anchor, size, edge);
    if (!screen.isValid())
        return placed;
    // Slid along its side of the anchor, never off the screen.
    placed.moveLeft(
        std::clamp(placed.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width())));
    placed.moveTop(std::clamp(placed.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height())));
    return placed;
}

void Popover::show(const QRect& rect, QWidget* view, PopoverEdge edge) {
    if (!view)
        return;
    const QRect anchor(view->mapToGlobal(rect.topLeft()), rect.size());
    anchor_ = view;
    anchorRect_ = rect;
    if (willShow)
        willShow();
    edge_ = edge;
    const QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = view->screen();
    const QRect placed =
        placement(anchor, withArrow(contentSize_, edge), edge, screen ? screen->availableGeometry() : QRect());
    // A popover slid along its side to stay on the screen still points at its anchor.
    arrowAt_ = vertical(edge) ? anchor.center().x() - placed.left() : anchor.center().y() - placed.top();
    setGeometry(placed);
    if (content_)
        content_->view()->setGeometry(contentRect(contentSize_, edge));
    border_->setGeometry(QRect(QPoint(0, 0), placed.size()));
    border_->raise();
    // Without a compositor a window cannot be see-through: its shape is the bubble's.
    setMask(QRegion(chrome().toFillPolygon().toPolygon()));
    QWidget::show();
    if (didShow)
        didShow();
}

void Popover::setLeavesKeys(bool leaves) {
    if (leaves == leavesKeys_)
        return;
    leavesKeys_ = leaves;
    // A popup takes the keyboard and the pointer from its window; a tip window takes neither.
    setWindowFlags((leaves ? Qt::ToolTip : Qt::Popup) | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating, leaves);
    if (!qApp)
        return;
    if (leaves)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool Popover::eventFilter(QObject* watched, QEvent* event) {
    if (!leavesKeys_ || !isVisible())
        return QWidget::eventFilter(watched, event);
    const auto type = event->type();
    if (type == QEvent::MouseButtonPress && behavior != Behavior::applicationDefined &&
        !geometry().contains(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()))
        performClose();
    // Escape in the window it points from puts it away, as it put away the popup it was.
    else if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && anchor_ &&
             QGuiApplication::focusWindow() == anchor_->window()->windowHandle())
        performClose();
    else if (anchor_ && watched == anchor_.data() && type == QEvent::Hide)
        QWidget::hide();
    else if (anchor_ && watched == anchor_->window() && (type == QEvent::Move || type == QEvent::Resize))
        move(placement(QRect(anchor_->mapToGlobal(anchorRect_.topLeft()), anchorRect_.size()),
                       withArrow(contentSize_, edge_), edge_)
                 .topLeft());
    return QWidget::eventFilter(watched, event);
}

void Popover::performClose() {
    if (!isVisible())
        return;
    close();
}

void Popover::closePopover() {
    forced_ = true;
    close();
    forced_ = false;
}

void Popover::closeEvent(QCloseEvent* event) {
    if (!forced_ && shouldClose && !shouldClose()) {
        event->ignore();
        return;
    }
    if (willClose)
        willClose();
    QWidget::closeEvent(event);
    event->accept();
    hide();
    if (didClose)
        didClose();
}

} // namespace Ruvane
