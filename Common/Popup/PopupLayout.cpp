#include "Common/Popup/PopupLayout.h"

#include <QWidget>

QSize contentSizeOf(const QWidget* view) {
    if (!view)
        return {0, 0};
    if (view->minimumSize() == view->maximumSize() && !view->minimumSize().isEmpty())
        return view->minimumSize();
    if (view->testAttribute(Qt::WA_Resized))
        return view->size();
    return view->sizeHint().expandedTo(QSize(0, 0));
}
