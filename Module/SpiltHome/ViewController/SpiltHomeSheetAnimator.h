#pragma once

#include "Ruvane/PresentationAnimator.h"

#include <QDialog>
#include <QPointer>
#include <QSize>

// Presents a page as a sheet: a window-modal dialog over the presenting page's window, of a fixed content size.
class SpiltHomeSheetAnimator final : public Ruvane::PresentationAnimator {
public:
    explicit SpiltHomeSheetAnimator(QSize contentSize) : size_(contentSize) {}

    void animatePresentation(const std::shared_ptr<Ruvane::ViewController>& presented,
                             Ruvane::ViewController& presenting) override;
    void animateDismissal(const std::shared_ptr<Ruvane::ViewController>& presented,
                          Ruvane::ViewController& presenting) override;

    [[nodiscard]] QDialog* dialog() const { return dialog_; }

private:
    QSize size_;
    QPointer<QDialog> dialog_;
};
