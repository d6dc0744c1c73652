#include "Module/AboutApp/AboutAppViewController.h"

#include "Module/AboutApp/AboutAppView.h"

#include <algorithm>

void AboutAppViewController::loadView() {
    BaseViewController::loadView();
    aboutAppView_ = new AboutAppView(view());
    // The page's own measure can be less than its contents on this system's fonts; the logo is never squeezed.
    view()->setFixedSize(kWidth, std::max(kHeight, aboutAppView_->sizeHint().height()));
    aboutAppView_->setGeometry(view()->rect());
    aboutAppView_->show();
}
