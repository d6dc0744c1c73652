/*
 * Builds a window of the page's size whose content reaches under the title bar and drags it.
 */
#include "Module/Feedback/FeedbackWindow.h"

#include "Module/Feedback/FeedbackViewController.h"

FeedbackWindow::FeedbackWindow()
    : BaseWindow(Ruvane::Rect(0, 0, FeedbackViewController::kWidth, FeedbackViewController::kHeight),
                 titled | closable | miniaturizable | fullSizeContentView) {
    setMovableByWindowBackground(true);
}
