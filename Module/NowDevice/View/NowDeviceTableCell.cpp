#include "Module/NowDevice/View/NowDeviceTableCell.h"

NowDeviceTableCell::NowDeviceTableCell(QWidget* parent) : CustomOutlineCellView(parent) {}

void NowDeviceTableCell::setupViews() {}
