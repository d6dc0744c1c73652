#pragma once

#include <QScrollArea>

// A scroll view whose scrollers take no room and are not seen; wheel and trackpad still scroll it.
class NoScrollerScrollView : public QScrollArea {
public:
    explicit NoScrollerScrollView(QWidget* parent = nullptr) : QScrollArea(parent) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
};
