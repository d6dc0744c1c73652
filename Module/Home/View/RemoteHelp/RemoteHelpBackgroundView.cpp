#include "Module/Home/View/RemoteHelp/RemoteHelpBackgroundView.h"

#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"

#include <QMouseEvent>
#include <QPainter>

RemoteHelpBackgroundView::RemoteHelpBackgroundView(QWidget* parent) : BaseView(parent) {
    setWantsLayer(true);
    setLayerBackgroundColor(Colors::B200.color());
    setCanMoveWindow(false);
    setFocusPolicy(Qt::ClickFocus);
}

void RemoteHelpBackgroundView::layoutSubviews() {
    if (onLayout)
        onLayout();
}

void RemoteHelpBackgroundView::draw(QPainter& painter) {
    const QPixmap background = assetImage("home_background");
    if (!background.isNull())
        painter.drawPixmap(rect(), background);
}

void RemoteHelpBackgroundView::mousePressEvent(QMouseEvent* event) {
    BaseView::mousePressEvent(event);
    // Ends editing in whichever field has the focus.
    setFocus(Qt::MouseFocusReason);
}
