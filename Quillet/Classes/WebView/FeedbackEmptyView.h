#pragma once

#include <QPointF>

class QAbstractButton;
class QLabel;
class QWidget;

namespace Quillet {

// An error view the portal can lay out: it places the view by its centre offset and leaves the rest to the view.
class FeedbackEmptyView {
public:
    virtual ~FeedbackEmptyView() = default;

    [[nodiscard]] virtual QWidget* view() = 0;
    // Whether a click anywhere on the error area retries; read when the portal's view loads.
    [[nodiscard]] virtual bool isFullScreenEnable() const = 0;
    virtual void setFullScreenEnable(bool enable) = 0;
    // The offset of the view's centre from its container's centre.
    [[nodiscard]] virtual QPointF centerOffset() const = 0;
    virtual void setCenterOffset(QPointF offset) = 0;
    // The gap between the image and the title, and between the title and the retry button.
    [[nodiscard]] virtual double margin() const = 0;
    virtual void setMargin(double margin) = 0;
    [[nodiscard]] virtual double buttonMargin() const = 0;
    virtual void setButtonMargin(double margin) = 0;
    [[nodiscard]] virtual QLabel* reloadButtonImage() = 0;
    [[nodiscard]] virtual QLabel* reloadButtonTitle() = 0;
    // The retry button, none unless the host sets one; the library gives it no action.
    [[nodiscard]] virtual QAbstractButton* retryButton() const = 0;
    virtual void setRetryButton(QAbstractButton* button) = 0;
};

} // namespace Quillet
