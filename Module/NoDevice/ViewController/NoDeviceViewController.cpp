#include "Module/NoDevice/ViewController/NoDeviceViewController.h"

#include "Module/NoDevice/View/NoDeviceView.h"

void NoDeviceViewController::loadView() {
    auto* root = new BaseView();
    noDeviceView_ = new NoDeviceView(root);
    setView(root);
}

void NoDeviceViewController::viewWillLayout() {
    noDeviceView_->setGeometry(view()->rect());
}
