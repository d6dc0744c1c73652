#include "Module/AboutApp/AboutAppWindowController.h"

#include "Module/AboutApp/AboutAppViewController.h"
#include "Module/AboutApp/AboutAppWindow.h"

AboutAppWindowController::AboutAppWindowController()
    : AutoManagedWindowController(new AboutAppWindow(), &typeid(AboutAppWindowController)),
      contentVC_(std::make_shared<AboutAppViewController>()) {
    QWidget* page = contentVC_->view();
    page->setParent(window());
    page->move(0, AboutAppWindow::kTitleBarHeight);
    window()->setContentSize(Ruvane::Size(page->width(), page->height() + AboutAppWindow::kTitleBarHeight));
    page->show();
}
