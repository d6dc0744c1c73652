#pragma once

#include "Platform/CursorControl.h"

#include <vector>

// Records what game mode asks of the local pointer.
class FakeCursorControl final : public CursorControl {
public:
    bool hidden = false;
    bool detached = false;
    std::vector<Point> posted;

    void hideCursor() override { hidden = true; }
    void showCursor() override { hidden = false; }
    void setDetached(bool value) override { detached = value; }
    void postMouseMoved(Point globalPoint) override { posted.push_back(globalPoint); }
};
