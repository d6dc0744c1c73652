#pragma once

#include <QScrollBar>

// A scroller of zero thickness: the scroll view that uses it keeps no room for it.
class HiddenScroller : public QScrollBar {
public:
    explicit HiddenScroller(Qt::Orientation orientation, QWidget* parent = nullptr) : QScrollBar(orientation, parent) {
        if (orientation == Qt::Horizontal)
            setFixedHeight(0);
        else
            setFixedWidth(0);
    }
    [[nodiscard]] QSize sizeHint() const override {
        return orientation() == Qt::Horizontal ? QSize(QScrollBar::sizeHint().width(), 0)
                                               : QSize(0, QScrollBar::sizeHint().height());
    }
};
