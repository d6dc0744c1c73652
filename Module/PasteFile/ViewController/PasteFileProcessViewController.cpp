/*
 * Builds the fixed-size page of the paste window and gives access to the progress view inside it.
 */
#include "Module/PasteFile/ViewController/PasteFileProcessViewController.h"

#include "Common/UI/BaseView.h"
#include "Module/PasteFile/View/PasteFileProcessView.h"

#include <QVBoxLayout>

void PasteFileProcessViewController::loadView() {
    auto* root = new BaseView();
    root->setFixedSize(PasteFileProcessView::kWidth, PasteFileProcessView::kHeight);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    processView_ = new PasteFileProcessView(root);
    layout->addWidget(processView_);
    setView(root);
}

// Asking for the view first makes loadView() run if it has not yet, and that is what sets the
// pointer returned here. Reading the member directly could yield null.
PasteFileProcessView& PasteFileProcessViewController::processView() {
    (void)view();
    return *processView_;
}

void PasteFileProcessViewController::viewDidAppear() {
    BaseViewController::viewDidAppear();
    // No control shows keyboard focus.
    if (QWidget* focused = view()->window()->focusWidget())
        focused->clearFocus();
}
