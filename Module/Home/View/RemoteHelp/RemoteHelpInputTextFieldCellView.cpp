#include "Module/Home/View/RemoteHelp/RemoteHelpInputTextFieldCellView.h"

QRect RemoteHelpInputTextFieldCellView::adjustedTextFrame(const QRect& rect, int contentHeight) const {
    const int spare = rect.height() - contentHeight;
    // Rounded up, so an odd spare point goes above the text.
    const int y = spare > 0 ? rect.y() + (spare + 1) / 2 : rect.y();
    const int height = spare > 0 ? contentHeight : rect.height();
    const int width = rect.width() - (isShowHistoryButton ? kRightWithHistory : kRightWithoutHistory);
    return {rect.x() + kLeftInset, y, width, height};
}
