#pragma once

#include "Common/UI/BaseWindowController.h"

#include <memory>

class StandardWindowButtonView;
namespace Ruvane {
class ViewController;
}

// The window of the sign-in pages: no title, a taller transparent title area holding the close, minimise and
// (disabled) zoom buttons, centred on screen and moved by dragging its background.
class StartWindowController final : public BaseWindowController {
public:
    static constexpr double kTitleAreaHeight = 48;
    static constexpr double kButtonsLeft = 20;

    // The content is the page stack of the sign-in pages.
    explicit StartWindowController(std::shared_ptr<Ruvane::ViewController> content);
    ~StartWindowController() override;

    [[nodiscard]] const std::shared_ptr<Ruvane::ViewController>& contentViewController() const { return content_; }
    [[nodiscard]] StandardWindowButtonView* windowButtons() const { return buttons_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutTitleArea();

    std::shared_ptr<Ruvane::ViewController> content_;
    StandardWindowButtonView* buttons_ = nullptr;
};
