#include "Module/Login/National/View/RegionSelect/RegionSearchTextFieldCell.h"

QRect RegionSearchTextFieldCell::adjustedTextFrame(const QRect& rect, int contentHeight) const {
    const int spare = rect.height() - contentHeight;
    if (spare > 0)
        return {rect.x() + 40, rect.y() + spare / 2, rect.width() - 60, contentHeight};
    return {rect.x() + 40, rect.y(), rect.width() - 60, rect.height()};
}
