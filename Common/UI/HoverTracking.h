#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// When a view's pointer tracking reports at all.
enum class TrackingActivation {
    always,      // in any window, active or not
    inKeyWindow, // only while the view's window is the active window
    inActiveApp, // only while one of the program's windows is active
};

// The hover of one view, within the rule of its tracking. The view asks `enter()` / `leave()` from its own pointer
// handlers and shows or drops its hover look by the answer. A shown hover also ends, through `exited`, when the
// tracking stops reporting (window or program no longer active) and when the view's window hides or closes: no exit
// arrives from the pointer then, and the look would outlive the window.
class HoverTracking final : public QObject {
public:
    HoverTracking(QWidget* view, TrackingActivation activation, std::function<void()> exited);

    // Whether the tracking reports the pointer now.
    [[nodiscard]] bool isActive() const;
    [[nodiscard]] bool isHovered() const { return hovered_; }
    // The pointer came in: true when the view shows its hover.
    [[nodiscard]] bool enter();
    // The pointer went out: true when the view takes its exit look (always while active, else only to end a hover).
    [[nodiscard]] bool leave();
    // Ends a shown hover as the pointer's exit would.
    void end();

    // Whether `view` would report the pointer under `activation` now.
    [[nodiscard]] static bool isActive(const QWidget& view, TrackingActivation activation);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> view_;
    TrackingActivation activation_;
    std::function<void()> exited_;
    bool hovered_ = false;
};
