#pragma once

#include "Common/UI/OverlayScroller.h"

// A 12-point scroller with its slot drawn and a half-black knob.
class HoverScroller : public OverlayScroller {
public:
    explicit HoverScroller(Qt::Orientation orientation = Qt::Vertical, QWidget* parent = nullptr)
        : OverlayScroller(orientation, 0.5, true, 12, Placement::besideContent, parent) {}
};
