#include "Module/ControlDevice/View/WindowTab/WindowTabGradientView.h"

#include "Extension/QtHexColor.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

WindowTabGradientView::WindowTabGradientView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void WindowTabGradientView::setCellState(WindowTabCellState state) {
    cellState_ = state;
    update();
}

void WindowTabGradientView::paintEvent(QPaintEvent*) {
    QColor from, to;
    switch (cellState_) {
    case WindowTabCellState::normal:
        from = hexColor(u"#DBDDE0");
        to = hexColor(u"#D7DCE0");
        break;
    case WindowTabCellState::hover:
        from = to = hexColor(u"#B6BCC2");
        break;
    case WindowTabCellState::highlight:
        from = to = Qt::white;
        break;
    }
    from.setAlpha(0);
    QLinearGradient gradient(0, height() / 2.0, width(), height() / 2.0);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Rounded on the right-hand corners only.
    QPainterPath path;
    const double r = std::min(10.0, std::min(width(), height()) / 2.0);
    path.moveTo(0, 0);
    path.lineTo(width() - r, 0);
    path.arcTo(QRectF(width() - 2 * r, 0, 2 * r, 2 * r), 90, -90);
    path.lineTo(width(), height() - r);
    path.arcTo(QRectF(width() - 2 * r, height() - 2 * r, 2 * r, 2 * r), 0, -90);
    path.lineTo(0, height());
    path.closeSubpath();
    painter.fillPath(path, gradient);
}
