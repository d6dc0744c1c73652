#pragma once

#include <QScrollArea>

// A scroll view the pointer passes through: clicks, moves and wheel scrolls over it reach the view behind it. A
// wheel event sent to it directly still scrolls it.
class NoScrollWheelView : public QScrollArea {
public:
    explicit NoScrollWheelView(QWidget* parent = nullptr) : QScrollArea(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
};
