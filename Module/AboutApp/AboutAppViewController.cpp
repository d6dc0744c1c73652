#include "Module/AboutApp/AboutAppViewController.h"

#include "Module/AboutApp/AboutAppView.h"

void AboutAppViewController::loadView() {
    BaseViewController::loadView();
    view()->setFixedSize(kWidth, kHeight);
    aboutAppView_ = new AboutAppView(view());
    aboutAppView_->setGeometry(view()->rect());
    aboutAppView_->show();
}
