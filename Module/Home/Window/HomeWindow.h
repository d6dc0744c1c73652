#pragma once

#include "Common/UI/BaseWindow.h"

#include <memory>

class StandardWindowButtonView;
namespace Ruvane {
class ViewController;
}

// The tabbed home window: 1100 by 704, not resizable, drawn without a system frame (the kit's window buttons sit
// in its title bar) and moved by dragging its background.
class HomeWindow final : public BaseWindow {
public:
    static constexpr int kWidth = 1100;
    static constexpr int kHeight = 704;
    static constexpr int kButtonsLeft = 20;

    HomeWindow();

    // The page that fills the window; it hears when the window is about to show or hide.
    void setContentViewController(std::shared_ptr<Ruvane::ViewController> controller);
    [[nodiscard]] const std::shared_ptr<Ruvane::ViewController>& contentViewController() const { return content_; }
    [[nodiscard]] StandardWindowButtonView* windowButtons() const { return buttons_; }

    void setVisible(bool visible) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void layoutWindowButtons();

    std::shared_ptr<Ruvane::ViewController> content_;
    StandardWindowButtonView* buttons_ = nullptr;
};
