/*
 * Moves the presented page's view into a SheetDialog while it is shown and takes it out again on
 * dismissal. Presentation sizes the dialog and places the view before attaching it to the owner
 * window, or shows it on its own when there is no owner. Escape runs from reject() to the page's
 * dismiss(), and dialog_ links the two animator calls.
 */
#include "Module/SpiltHome/ViewController/SpiltHomeSheetAnimator.h"

#include "Common/UI/SheetAttachment.h"
#include "Ruvane/ViewController.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace {

// Escape cancels a sheet: its page is dismissed as its own Cancel would, never only hidden.
class SheetDialog final : public QDialog {
public:
    SheetDialog(QWidget* owner, std::function<void()> cancel)
        : QDialog(owner, Qt::Sheet | Qt::FramelessWindowHint), cancel_(std::move(cancel)) {}

    void setPage(QWidget* page) { page_ = page; }

    void reject() override {
        if (cancel_)
            cancel_();
        else
            QDialog::reject();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QDialog::resizeEvent(event);
        if (page_)
            page_->resize(size());
    }

private:
    std::function<void()> cancel_;
    // Qt clears it if the page is deleted first, so a late resize touches nothing.
    QPointer<QWidget> page_;
};

} // namespace

void SpiltHomeSheetAnimator::animatePresentation(const std::shared_ptr<Ruvane::ViewController>& presented,
                                                 Ruvane::ViewController& presenting) {
    QWidget* owner = presenting.view() ? presenting.view()->window() : nullptr;
    std::weak_ptr<Ruvane::ViewController> page = presented;
    auto* dialog = new SheetDialog(owner, [page] {
        if (auto shown = page.lock())
            shown->dismiss();
    });
    dialog_ = dialog;
    dialog_->setFixedSize(size_);
    if (minimumHeight_ > 0)
        SheetAttachment::setShrinksToScreen(dialog_, size_.height(), minimumHeight_);
    QWidget* view = presented->view();
    view->setParent(dialog_);
    view->setGeometry(0, 0, size_.width(), size_.height());
    dialog->setPage(view);
    view->show();
    if (owner)
        SheetAttachment::attach(dialog_, owner);
    else
        dialog_->show();
}

void SpiltHomeSheetAnimator::animateDismissal(const std::shared_ptr<Ruvane::ViewController>& presented,
                                              Ruvane::ViewController&) {
    // Taken out first: a Qt parent deletes its children, and the page's view must outlive this
    // dialog.
    if (QWidget* page = presented->isViewLoaded() ? presented->view() : nullptr)
        page->setParent(nullptr);
    if (dialog_) {
        // Dismissal can start inside the dialog's own reject(), so deletion waits for the event
        // loop.
        dialog_->hide();
        dialog_->deleteLater();
    }
}
