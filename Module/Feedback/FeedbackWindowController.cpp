/*
 * Creates window and page together; the page starts at the window's origin because the content
 * area includes the title bar.
 */
#include "Module/Feedback/FeedbackWindowController.h"

#include "Module/Feedback/FeedbackViewController.h"
#include "Module/Feedback/FeedbackWindow.h"

FeedbackWindowController::FeedbackWindowController()
    : AutoManagedWindowController(new FeedbackWindow(), &typeid(FeedbackWindowController)),
      contentVC_(std::make_shared<FeedbackViewController>()) {
    QWidget* page = contentVC_->view();
    page->setParent(window());
    page->move(0, 0);
    page->show();
}
