#pragma once

#include "Common/UI/BaseWindowController.h"

#include <memory>

class SpiltHomeViewController;
class StandardWindowButtonView;

// The controller of the home window: builds the window and its content, relays the window's activation to the
// home, and on close ends the program only when the settings ask for it and nothing else is open.
class SplitHomeWindowController final : public BaseWindowController, public BaseWindowDelegate {
public:
    static constexpr double kButtonsLeft = 20;

    SplitHomeWindowController();
    ~SplitHomeWindowController() override;

    [[nodiscard]] const std::shared_ptr<SpiltHomeViewController>& contentVC();
    [[nodiscard]] StandardWindowButtonView* windowButtons() const { return buttons_; }

    void windowWillClose(BaseWindow& window) override;
    void windowDidBecomeKey();
    void windowDidResignKey();
    void windowDidDeminiaturize();

    // Whether closing the window ends the program: the setting is on, no control window is open and this is the
    // root window.
    [[nodiscard]] static bool shouldTerminateOnClose(bool closeImmediately, bool hasControlWindows, bool isRoot);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutTitleArea();
    // The home view controller of the application's root window, when the root is a home window.
    [[nodiscard]] static std::shared_ptr<SpiltHomeViewController> rootHome();
    [[nodiscard]] bool isRootWindowController() const;
    // A user's close that would leave the program running with no status item to come back by minimises instead.
    [[nodiscard]] bool minimizesInsteadOfClosing() const;

    std::shared_ptr<SpiltHomeViewController> contentVC_;
    StandardWindowButtonView* buttons_ = nullptr;
};
