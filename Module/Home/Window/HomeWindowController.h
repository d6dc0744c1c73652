#pragma once

#include "Common/UI/BaseWindowController.h"

namespace Ruvane {
class ViewController;
}

// The base of the control windows' controllers: it hears its window's resizes, key changes, miniaturising and
// full-screen steps and refreshes what every such window shares when it becomes key. Our windows draw their own
// strip in place of the system title bar, so there are no system buttons to lay out; the steps that would are
// kept so that subclasses run them in their place.
class HomeWindowController : public BaseWindowController, public BaseWindowDelegate {
public:
    enum class FullScreenStep { willEnter, didEnter, willExit, didExit, didResize };

    explicit HomeWindowController(BaseWindow* window);
    ~HomeWindowController() override;

    virtual void layoutTitleBarButtons() {}
    // Posts "needUpdateTitleBarConstraints" once the window has left full screen or changed size.
    virtual void handleFullScreenChange(FullScreenStep step);

    virtual void windowWillEnterFullScreen() { handleFullScreenChange(FullScreenStep::willEnter); }
    virtual void windowDidEnterFullScreen() { handleFullScreenChange(FullScreenStep::didEnter); }
    virtual void windowWillExitFullScreen() { handleFullScreenChange(FullScreenStep::willExit); }
    virtual void windowDidExitFullScreen() { handleFullScreenChange(FullScreenStep::didExit); }
    virtual void windowDidResize() { handleFullScreenChange(FullScreenStep::didResize); }
    virtual void windowDidBecomeKey();
    virtual void windowDidResignKey() {}
    virtual void windowWillMiniaturize() {}
    virtual void windowDidDeminiaturize() {}
    void windowWillClose(BaseWindow& window) override { (void)window; }

    // The controller of the view that fills the window, if any.
    [[nodiscard]] Ruvane::ViewController* contentViewController() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The tabbed home reconnects its signalling when its window becomes key or comes back from the Dock.
    void reconnectTabbedHome();

    bool isKey_ = false;
};
