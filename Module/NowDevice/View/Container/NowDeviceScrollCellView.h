#pragma once

#include "Common/UI/BaseView.h"

// A cell of the device page's plain scroll container.
class NowDeviceScrollCellView final : public BaseView {
public:
    using BaseView::BaseView;
};
