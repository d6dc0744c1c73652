#pragma once

#include "Common/UI/BaseView.h"
#include "Module/Room/HomeConnectionState.h"

#include <memory>
#include <optional>

class CustomLabel;
class HomeConnectionViewModel;
namespace Ruvane {
class ImageView;
}

// The panel under the title bar's connection button: a rounded box with an arrow at its top and one line, the
// connecting text, the connected text or the connection's error tip. The arrow stands out above the box, and Qt
// draws nothing of a child outside its parent, so the panel's own bounds take the arrow in: the box starts
// kArrowOverhang below the panel's top edge. Whoever places the panel places the box with boxFrame().
class TitleBarPopoverView : public BaseView {
public:
    static constexpr int kHeight = 50;
    static constexpr int kArrowOverhang = 4;

    explicit TitleBarPopoverView(QWidget* parent = nullptr);

    [[nodiscard]] std::optional<HomeConnectionState> lastState() const { return lastState_; }
    [[nodiscard]] Ruvane::ImageView* topIcon() const { return topIcon_; }
    [[nodiscard]] BaseView* backgroundView() const { return backgroundView_; }
    [[nodiscard]] CustomLabel* titleLabel() const { return titleLabel_; }
    [[nodiscard]] std::shared_ptr<HomeConnectionViewModel> model() const { return model_.lock(); }

    // Follows the model from now on; add after the title bar's own binding, which clears the state's observers.
    virtual void bind(const std::shared_ptr<HomeConnectionViewModel>& model);
    virtual void update(std::optional<HomeConnectionState> state);
    // Puts the arrow's centre this far in from the right edge, where the button it points at sits; none puts it back.
    void setTopIconCentreFromRight(std::optional<double> distance);
    [[nodiscard]] QSize sizeHint() const override;
    // The rounded box within the panel.
    [[nodiscard]] QRect boxRect() const;
    // The panel's frame for a box at this frame in the same parent.
    [[nodiscard]] static QRect boxFrame(const QRect& box);
    void layoutSubviews() override;

protected:
    virtual void setupUI();
    void draw(QPainter& painter) override;

private:
    void fitToText();
    std::optional<HomeConnectionState> lastState_;
    Ruvane::ImageView* topIcon_ = nullptr;
    BaseView* backgroundView_ = nullptr;
    CustomLabel* titleLabel_ = nullptr;
    std::weak_ptr<HomeConnectionViewModel> model_;
    std::optional<double> topIconCentreFromRight_;
};
