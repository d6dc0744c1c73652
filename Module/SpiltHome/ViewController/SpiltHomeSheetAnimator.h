#pragma once

#include "Ruvane/PresentationAnimator.h"

#include <QDialog>
#include <QPointer>
#include <QSize>

// Presents a page as a sheet: a window-modal dialog over the presenting page's window, of a fixed content size. A
// page that lays itself out again at any height (its content scrolls, its buttons stay at its foot) names the least
// height it needs, and its sheet gives up the rest where its window's screen has no room for it.
class SpiltHomeSheetAnimator final : public Ruvane::PresentationAnimator {
public:
    explicit SpiltHomeSheetAnimator(QSize contentSize, int minimumHeight = 0)
        : size_(contentSize), minimumHeight_(minimumHeight) {}

    void animatePresentation(const std::shared_ptr<Ruvane::ViewController>& presented,
                             Ruvane::ViewController& presenting) override;
    void animateDismissal(const std::shared_ptr<Ruvane::ViewController>& presented,
                          Ruvane::ViewController& presenting) override;

    [[nodiscard]] QDialog* dialog() const { return dialog_; }

private:
    QSize size_;
    int minimumHeight_;
    QPointer<QDialog> dialog_;
};
