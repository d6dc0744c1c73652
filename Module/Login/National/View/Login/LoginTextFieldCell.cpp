#include "Module/Login/National/View/Login/LoginTextFieldCell.h"

QRect LoginTextFieldCell::adjustedTextFrame(const QRect& rect, int contentHeight) const {
    const int spare = rect.height() - contentHeight;
    if (spare <= 0)
        return rect;
    return {rect.x(), rect.y() + spare / 2, rect.width(), contentHeight};
}
