#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QKeyEvent;
class QWidget;

// Sees every key press of the application while it exists and lets each one go on to its window: it never consumes
// an event. A press is reported once, when it is first offered to the window (before shortcuts such as a default
// button's Return take it), not again as it travels up to the parents or arrives as the key event itself.
class LocalKeyDownMonitor final : public QObject {
public:
    // The pressed key and the window it was typed into (null when it has none).
    using Handler = std::function<void(const QKeyEvent& event, QWidget* window)>;

    explicit LocalKeyDownMonitor(Handler handler);
    ~LocalKeyDownMonitor() override;

    // Return of the main keyboard; the keypad's Enter is not it.
    [[nodiscard]] static bool isReturnKey(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler handler_;
    // The event last seen and where, so its trip up the parents is not reported again.
    const QEvent* lastEvent_ = nullptr;
    int lastType_ = 0;
    QPointer<QWidget> lastWatched_;
    // A press reported from its shortcut check, whose key event is still to come.
    struct Pending {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        QPointer<QWidget> receiver;
    };
    std::optional<Pending> pending_;
};
