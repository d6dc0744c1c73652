#pragma once

#include "Common/UI/StandardWindowButtonView.h"
#include "Module/ControlDevice/ViewController/TopMoveableView.h"
#include "Ruvane/ViewController.h"

#include <QPointer>
#include <functional>

class ControlDeviceWindow;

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
    // The system title bar has no pieces of its own under the frameless window; these keep their callers simple.
    void hideSystemWindowButtons() {}
    void isShowViewTitleBarView(bool show) { (void)show; }
    void isShowSystemWindowButtons(bool show) { (void)show; }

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

    QPointer<TopMoveableView> moveableView_;
    QPointer<StandardWindowButtonView> standardButtonsView_;
    QPointer<QWidget> titleBarArea_;
};
