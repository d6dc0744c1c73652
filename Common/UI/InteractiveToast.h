#pragma once

#include "Common/UI/BaseView.h"
#include "Ruvane/Geometry.h"

#include <functional>

class CustomLabel;
namespace Ruvane {
class MacButton;
}

// A notice the user acts on: a white rounded panel with a text, one action button and a close button. Either
// button runs its closure and then removes the toast. Its width follows its content; the owner sets its height and
// places it.
class InteractiveToast : public BaseView {
public:
    InteractiveToast(QString alterTitle, QString buttonTitle, std::function<void()> buttonAction,
                     std::function<void()> closeAction);

    [[nodiscard]] const QString& alterTitle() const { return alterTitle_; }
    [[nodiscard]] const QString& buttonTitle() const { return buttonTitle_; }
    [[nodiscard]] CustomLabel* titleLabel() const { return titleLabel_; }
    [[nodiscard]] Ruvane::MacButton* button() const { return button_; }
    [[nodiscard]] Ruvane::MacButton* closeButton() const { return closeButton_; }

    void clickActionButton();
    void clickCloseButton();

    struct Layout {
        Ruvane::Rect title;
        Ruvane::Rect button;
        Ruvane::Rect close;
        double width = 0;
    };
    // Frames inside a panel of the given height, top-down, for a title and a button title of the given widths.
    [[nodiscard]] static Layout layoutFor(double height, Ruvane::Size title, double buttonTitleWidth);
    void layoutSubviews() override;
    [[nodiscard]] QSize sizeHint() const override;
    // A toast taken out of its superview, by a button or by its owner, is deleted once the current event is over.
    void removeFromSuperview() override;

private:
    [[nodiscard]] double buttonTitleWidth() const;

    QString alterTitle_;
    QString buttonTitle_;
    std::function<void()> buttonAction_;
    std::function<void()> closeAction_;
    CustomLabel* titleLabel_;
    Ruvane::MacButton* button_;
    Ruvane::MacButton* closeButton_;
};
