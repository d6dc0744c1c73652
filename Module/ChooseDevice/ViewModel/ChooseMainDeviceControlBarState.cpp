#include "Module/ChooseDevice/ViewModel/ChooseMainDeviceControlBarState.h"

#include <algorithm>

bool ChooseMainDeviceControlBarState::moveCircle(double x) {
    if (!(x >= 0) || x > trackWidth_)
        return false;
    double offset = std::max(0.0, x - currentPointX_ + currentOffset_);
    if (offset >= range())
        offset = range();
    currentPointX_ = x;
    currentOffset_ = offset;
    return true;
}

void ChooseMainDeviceControlBarState::place(double offset) {
    currentOffset_ = std::clamp(offset, 0.0, std::max(0.0, range()));
}

void ChooseMainDeviceControlBarState::mouseDown(double x) {
    if (x >= 0 && x <= trackWidth_)
        currentPointX_ = x;
}

std::optional<double> ChooseMainDeviceControlBarState::mouseDragged(double x) {
    isInDragg_ = true;
    if (!moveCircle(x) || range() <= 0)
        return std::nullopt;
    return currentOffset_ / range();
}
