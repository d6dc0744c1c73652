#pragma once

#include "Common/Popup/CommonPopupInput.h"
#include "Common/UI/BaseView.h"
#include "Ruvane/Geometry.h"

#include <memory>
#include <optional>
#include <vector>

class CommonPopTopBar;
class CustomLabel;
class NoActionView;
namespace Ruvane {
class MacButton;
}

// The body of a dialog pop-up: a 400-point card with a title bar, an optional text and a row of buttons from the
// input's actions, the first action rightmost. A click runs only its action; the dialog stays until that action
// hides the pop-up.
class CommonDialogView : public BaseView {
public:
    static constexpr double kCardWidth = 400;
    static constexpr double kBarHeight = 32;
    static constexpr double kMargin = 20;
    static constexpr double kButtonWidth = 174;
    static constexpr double kButtonHeight = 32;
    static constexpr double kButtonGap = 12;

    explicit CommonDialogView(const std::shared_ptr<CommonPopupInput>& input);

    [[nodiscard]] NoActionView* containerView() const { return containerView_; }
    [[nodiscard]] std::shared_ptr<CommonPopupInput> input() const { return input_.lock(); }
    [[nodiscard]] CommonPopTopBar* titleBar() const { return titleBar_; }
    [[nodiscard]] CustomLabel* textLabel() const { return text_; }
    [[nodiscard]] const std::vector<Ruvane::MacButton*>& buttons() const { return buttons_; }

    virtual void setupViews();
    virtual Ruvane::MacButton* makeButton(const CommonPopupInputAction& action, int index);
    void clickButton(Ruvane::MacButton* sender);
    void layoutSubviews() override;

    struct Layout {
        Ruvane::Size card;
        Ruvane::Rect titleBar;
        std::optional<Ruvane::Rect> text;
        std::vector<Ruvane::Rect> buttons;
    };
    // Frames inside the card, top-down. Without buttons the card ends 20 points under its last view.
    [[nodiscard]] static Layout layoutFor(std::optional<double> textHeight, int actionCount);

private:
    NoActionView* containerView_ = nullptr;
    std::weak_ptr<CommonPopupInput> input_;
    CommonPopTopBar* titleBar_ = nullptr;
    CustomLabel* text_ = nullptr;
    std::vector<Ruvane::MacButton*> buttons_;
};
