#pragma once

#include "Module/NowDevice/View/Container/NowDeviceScrollCellView.h"
#include "Module/NowDevice/ViewModel/NowDeviceCellType.h"

#include <QPointer>

// One row of the device page's plain scroll container: its place, its kind and the cell that shows it.
struct NowDeviceScrollItem {
    int index = 0;
    NowDeviceCellType type = NowDeviceCellType::Kind::padding16;
    // The container owns the cell; the item only points at it.
    QPointer<NowDeviceScrollCellView> cell;
};
