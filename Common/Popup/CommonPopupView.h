#pragma once

#include "Common/Popup/CommonPopupInput.h"
#include "Common/UI/BaseView.h"
#include "Ruvane/Geometry.h"

#include <QPointer>
#include <memory>
#include <optional>

class NoActionView;
namespace Ruvane {
class MacButton;
}

// Paints the backdrop every pop-up body shares: the input's colour, or a nearly transparent one that still
// catches clicks, with rounded corners.
void paintPopupBackdrop(BaseView& body, const CommonPopupInput* input);

// The body of a custom pop-up: a caller's view in a container, centred or hanging from (or standing on) a point,
// with an optional transparent button behind it that catches clicks outside.
class CommonPopupView : public BaseView {
public:
    explicit CommonPopupView(const std::shared_ptr<CommonPopupInput>& input);

    [[nodiscard]] NoActionView* containerView() const { return containerView_; }
    [[nodiscard]] std::shared_ptr<CommonPopupInput> input() const { return input_.lock(); }
    [[nodiscard]] Ruvane::MacButton* backgroundButton() const { return backgroundButton_; }

    virtual void setupViews();
    void clickCloseButton();
    void layoutSubviews() override;

    // The container's frame in the body (bottom-left coordinates) for content of the given size.
    [[nodiscard]] static Ruvane::Rect containerFrame(Ruvane::Size body, Ruvane::Size content,
                                                     std::optional<QPointF> fixPoint, CommonPopupFixType fixType);

private:
    NoActionView* containerView_ = nullptr;
    std::weak_ptr<CommonPopupInput> input_;
    Ruvane::MacButton* backgroundButton_ = nullptr;
    // Copied at build time: later changes to the input are not shown.
    std::optional<QPointF> fixPoint_;
    CommonPopupFixType fixType_ = CommonPopupFixType::bottom;
    double horizontalInset_ = 0, topInset_ = 0, botomInset_ = 0;
    QPointer<QWidget> customView_;
};
