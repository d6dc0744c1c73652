#pragma once

#include "Ruvane/View.h"

#include <QPointer>
#include <memory>

namespace Ruvane {

class ViewController;

// A borderless panel laid over part of a window: attached to a window it is an overlay inside that window, above
// its content, and moves with it; unattached it is a frameless top-level window. Its content view controller's view
// fills it.
class Panel : public View {
public:
    Panel();
    ~Panel() override;

    [[nodiscard]] const std::shared_ptr<ViewController>& contentViewController() const { return content_; }
    void setContentViewController(std::shared_ptr<ViewController> controller);

    // Places the panel: in the attached window's coordinates, or on screen when unattached.
    virtual void setFrame(const QRect& frame, bool display);
    void setFrameOrigin(const QPoint& origin);

    // Lays the panel over `window`, above everything in it.
    void addToWindow(QWidget* window);
    void removeFromWindow();
    [[nodiscard]] QWidget* attachedWindow() const { return window_; }

    [[nodiscard]] virtual bool canBecomeKeyWindow() const { return false; }
    void makeKeyAndOrderFront();
    // Hides the panel; it can be shown again.
    void close();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void releaseFocus();

    std::shared_ptr<ViewController> content_;
    QPointer<QWidget> window_;
};

} // namespace Ruvane
