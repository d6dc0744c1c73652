#pragma once

#include "Common/UI/StandardWindowButtonView.h"
#include "Module/ControlDevice/ViewController/TopMoveableView.h"
#include "Ruvane/ViewController.h"

#include <QPointer>
#include <functional>
#include <memory>

class ControlDeviceWindow;
class Timer;

// The strip along the top of a control window, in place of the system title bar: the window's own close,
// minimise and zoom buttons, room for the title bar to their right, and under both a drag area that moves the
// window.
class ControlDeviceTopViewController final : public Ruvane::ViewController {
public:
    static constexpr double kButtonsLeft = 20;
    static constexpr double kButtonsWidth = 52;
    static constexpr double kButtonsHeight = 12;
    static constexpr double kTitleBarGap = 17;

    void loadView() override;
    void viewDidLoad() override;
    // Builds the strip; the page calls it once its content is in the window.
    void setupTitleBarViews();
    // The frameless window has no system title bar whose pieces these could hide.
    void hideSystemWindowButtons() {}
    void isShowViewTitleBarView(bool show) { (void)show; }
    // In full screen the window has no system title bar to slide down: while these "system buttons" are shown, the
    // strip itself, with its own buttons, comes down over the picture when the pointer reaches the top edge, and
    // goes again once the pointer leaves it.
    void isShowSystemWindowButtons(bool show);
    [[nodiscard]] bool isSystemWindowButtonsShown() const { return systemButtonsShown_; }
    [[nodiscard]] bool isRevealedAtTopEdge() const { return revealed_; }
    // How often the pointer is looked at while the buttons may come down, and how close to the top it must be.
    static constexpr double kPointerWatchInterval = 0.1;
    static constexpr int kRevealEdge = 2;

    [[nodiscard]] StandardWindowButtonView* standardButtonsView() const { return standardButtonsView_; }
    [[nodiscard]] TopMoveableView* moveableView() const { return moveableView_; }
    // Where the title bar goes: right of the window buttons, over the rest of the strip.
    [[nodiscard]] QWidget* titleBarArea() const { return titleBarArea_; }

    QPointer<ControlDeviceWindow> controlDeviceWindow;
    // What the close button does; installed by the page.
    std::function<void()> windowShouldClose;
    // What the zoom button does: full screen in or out. Installed by the page.
    std::function<void()> toggleFullScreen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutStrip();
    void watchPointer();

    bool systemButtonsShown_ = false;
    bool revealed_ = false;
    std::unique_ptr<Timer> pointerWatch_;

    QPointer<TopMoveableView> moveableView_;
    QPointer<StandardWindowButtonView> standardButtonsView_;
    QPointer<QWidget> titleBarArea_;
};
