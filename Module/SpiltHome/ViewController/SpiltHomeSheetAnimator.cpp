#include "Module/SpiltHome/ViewController/SpiltHomeSheetAnimator.h"

#include "Ruvane/ViewController.h"

#include <QDialog>
#include <QWidget>

void SpiltHomeSheetAnimator::animatePresentation(const std::shared_ptr<Ruvane::ViewController>& presented,
                                                 Ruvane::ViewController& presenting) {
    QWidget* owner = presenting.view() ? presenting.view()->window() : nullptr;
    dialog_ = new QDialog(owner, Qt::Sheet | Qt::FramelessWindowHint);
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setFixedSize(size_);
    QWidget* page = presented->view();
    page->setParent(dialog_);
    page->setGeometry(0, 0, size_.width(), size_.height());
    page->show();
    if (owner) {
        const QRect frame = owner->geometry();
        dialog_->move(frame.x() + (frame.width() - size_.width()) / 2, frame.y() + 48);
    }
    dialog_->show();
}

void SpiltHomeSheetAnimator::animateDismissal(const std::shared_ptr<Ruvane::ViewController>& presented,
                                              Ruvane::ViewController&) {
    if (QWidget* page = presented->isViewLoaded() ? presented->view() : nullptr)
        page->setParent(nullptr);
    if (dialog_) {
        dialog_->hide();
        dialog_->deleteLater();
    }
}
