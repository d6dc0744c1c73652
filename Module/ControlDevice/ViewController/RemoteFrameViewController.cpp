#include "Module/ControlDevice/ViewController/RemoteFrameViewController.h"

#include "Common/UI/BaseView.h"

void RemoteFrameViewController::loadView() {
    auto* root = new BaseView();
    root->setLayerBackgroundColor(Qt::black);
    setView(root);
}
