/*
 * Joins the window with its page, whose view sits below the title bar: 28 + 330 gives the window's
 * height of 358.
 */
#include "Module/DownloadMobile/DownloadMobileWindowController.h"

#include "Module/DownloadMobile/DownloadMobileViewController.h"
#include "Module/DownloadMobile/DownloadMobileWindow.h"

DownloadMobileWindowController::DownloadMobileWindowController()
    : AutoManagedWindowController(new DownloadMobileWindow(), &typeid(DownloadMobileWindowController)),
      contentVC_(std::make_shared<DownloadMobileViewController>()) {
    QWidget* page = contentVC_->view();
    page->setParent(window());
    page->move(0, DownloadMobileWindow::kTitleBarHeight);
    // setParent hides a widget, so the page is shown again.
    page->show();
}
