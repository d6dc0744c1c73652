#pragma once

#include "Common/UI/BaseWindowController.h"

#include <memory>

class StandardWindowButtonView;

namespace VelkorUpdater {

class UpdaterViewController;

// The updater window's controller: the page as its content, and a 48-point title strip whose only visible
// window button, close, sits 20 points from the left edge. It is its window's delegate.
class UpdaterWindowController final : public BaseWindowController, public BaseWindowDelegate {
public:
    static constexpr double kTitlebarHeight = 48;
    static constexpr double kCloseButtonLeft = 20;

    explicit UpdaterWindowController(std::shared_ptr<UpdaterViewController> content);
    ~UpdaterWindowController() override;

    // Centres the window, attaches the content and lays the window buttons out.
    void windowDidLoad() override;
    void layoutWindowButtons();
    // The closed window takes the updater with it, unless the installation has begun.
    void windowWillClose(BaseWindow& window) override;

    [[nodiscard]] double titlebarHeight() const { return kTitlebarHeight; }
    [[nodiscard]] StandardWindowButtonView* windowButtons() const { return buttons_; }
    [[nodiscard]] const std::shared_ptr<UpdaterViewController>& contentViewController() const { return content_; }

private:
    std::shared_ptr<UpdaterViewController> content_;
    StandardWindowButtonView* buttons_ = nullptr;
};

} // namespace VelkorUpdater
