#pragma once

#include "Common/UI/WindowDragMove.h"
#include "Ruvane/Geometry.h"

#include <QWidget>
#include <optional>

class BaseWindow;

// Told about the life of a BaseWindow by the one object that manages it (usually its window controller).
class BaseWindowDelegate {
public:
    virtual ~BaseWindowDelegate() = default;
    // The window accepted a close and is about to go away.
    virtual void windowWillClose(BaseWindow& window) = 0;
};

// The base of the program's top-level windows. None of them is listed in a Window menu; each keeps the dates it
// was last minimised and activated, which the shell uses to order windows on reopen.
class BaseWindow : public QWidget {
public:
    enum StyleMask : unsigned {
        titled = 1u << 0,
        closable = 1u << 1,
        miniaturizable = 1u << 2,
        resizable = 1u << 3,
        fullSizeContentView = 1u << 15,
    };
    static constexpr unsigned kDefaultStyle = titled | closable | miniaturizable | fullSizeContentView;

    // 400 by 400 at the origin, titled, closable and miniaturizable, not resizable.
    BaseWindow();
    // The content rectangle is in screen coordinates with a bottom-left origin.
    BaseWindow(const Ruvane::Rect& contentRect, unsigned styleMask);

    [[nodiscard]] unsigned styleMask() const { return styleMask_; }
    [[nodiscard]] bool isResizable() const { return (styleMask_ & resizable) != 0; }
    // The content rectangle in screen coordinates with a bottom-left origin.
    [[nodiscard]] Ruvane::Rect contentRect() const;
    void setContentRect(const Ruvane::Rect& rect);
    void setContentSize(const Ruvane::Size& size);

    [[nodiscard]] bool isExcludedFromWindowsMenu() const { return excludedFromWindowsMenu_; }
    void setExcludedFromWindowsMenu(bool excluded) { excludedFromWindowsMenu_ = excluded; }

    // Seconds since 1970 on the dispatch clock; an unset date reads as the time of its first read and keeps it.
    [[nodiscard]] double minimizedTime();
    void setMinimizedTime(double time) { minimizedTime_ = time; }
    [[nodiscard]] double activeTime();
    void setActiveTime(double time) { activeTime_ = time; }

    // A drag that starts where no view takes the press moves the window.
    [[nodiscard]] bool isMovableByWindowBackground() const { return movableByWindowBackground_; }
    void setMovableByWindowBackground(bool movable) { movableByWindowBackground_ = movable; }

    [[nodiscard]] BaseWindowDelegate* delegate() const { return delegate_; }
    void setDelegate(BaseWindowDelegate* delegate) { delegate_ = delegate; }

protected:
    // Each showing keeps the window's title bar and toolbar on its screen: a window larger than the screen, or one
    // placed for a screen that has since shrunk or gone, could otherwise be dragged by nothing.
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    unsigned styleMask_;
    bool excludedFromWindowsMenu_ = false;
    std::optional<double> minimizedTime_;
    std::optional<double> activeTime_;
    BaseWindowDelegate* delegate_ = nullptr;
    bool movableByWindowBackground_ = false;
    WindowDragMove drag_;
};
