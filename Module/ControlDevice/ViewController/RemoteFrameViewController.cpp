#include "Module/ControlDevice/ViewController/RemoteFrameViewController.h"

#include "Common/UI/BaseView.h"

#include <QEvent>

void RemoteFrameViewController::loadView() {
    auto* root = new BaseView();
    root->setLayerBackgroundColor(Qt::black);
    root->installEventFilter(this);
    setView(root);
}

bool RemoteFrameViewController::eventFilter(QObject* watched, QEvent* event) {
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize) {
        // A render view keeping its first size would show the picture in a corner of a larger window.
        for (QObject* child : view()->children()) {
            if (auto* widget = qobject_cast<QWidget*>(child))
                widget->setGeometry(view()->rect());
        }
    }
    return BaseViewController::eventFilter(watched, event);
}
