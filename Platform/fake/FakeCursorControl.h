#pragma once

#include "Platform/CursorControl.h"

#include <optional>
#include <vector>

// Records what game mode asks of the local pointer.
class FakeCursorControl final : public CursorControl {
public:
    bool hidden = false;
    bool detached = false;
    std::vector<Point> posted;
    // Where a detached pointer is held, when the test holds it.
    std::optional<Point> holdPoint;

    void hideCursor() override { hidden = true; }
    void showCursor() override { hidden = false; }
    void setDetached(bool value) override { detached = value; }
    void postMouseMoved(Point globalPoint) override { posted.push_back(globalPoint); }
    bool isHoldPoint(Point globalPoint) const override {
        return detached && holdPoint && holdPoint->x == globalPoint.x && holdPoint->y == globalPoint.y;
    }
};
