#pragma once

#include "Common/UI/OverlayScroller.h"

// The vertical scroller of the list pages: no slot, a light knob, the platform's width.
class TransparentScroller : public OverlayScroller {
public:
    explicit TransparentScroller(Qt::Orientation orientation = Qt::Vertical,
                                 Placement placement = Placement::besideContent, QWidget* parent = nullptr)
        : OverlayScroller(orientation, 0.3, false, std::nullopt, placement, parent) {}
};
