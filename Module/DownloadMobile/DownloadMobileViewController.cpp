/*
 * Fills the page with one child view: the base view must be loaded and sized first, since the
 * child copies its rectangle.
 */
#include "Module/DownloadMobile/DownloadMobileViewController.h"

#include "Module/DownloadMobile/DownloadMobileView.h"

void DownloadMobileViewController::loadView() {
    BaseViewController::loadView();
    view()->setFixedSize(kWidth, kHeight);
    downloadMobileView_ = new DownloadMobileView(view());
    downloadMobileView_->setGeometry(view()->rect());
    downloadMobileView_->show();
}
