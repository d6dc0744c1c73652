#pragma once

#include "Common/Tools/LocalMouse/LocalMouse.h"
#include "Module/ControlEvent/ControlEventViewModel.h"
#include "Module/ControlEvent/LocalKeyTranslator.h"

#include <QPointF>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>

class ControlEventManager;
class ControlEventPage;
class QAbstractNativeEventFilter;
class QKeyEvent;

// The transparent view the control page lays over the remote picture. It hands the window's mouse, wheel and
// pinch events to the view model, and installs the program's local key monitor (an application event filter) that
// keeps the desktop's shortcuts and feeds the window's key state. Created in code only.
class ControlEventView final : public QWidget {
    Q_OBJECT
public:
    explicit ControlEventView(QWidget* parent = nullptr);
    ~ControlEventView() override;

    // Both set by the page that creates the view; they outlive it or are cleared first.
    void setControlEventManager(ControlEventManager* manager);
    void setContainerViewController(ControlEventPage* page);

    void setOfsetForScrollView(QPointF offset);
    // The remote cursor to show over the view; nothing: the arrow.
    void setCursorType(const std::optional<LocalCursor>& cursor);

    // The local key monitor.
    void startLocalMonitor();
    void stopListen();
    void resetKeyboard();
    [[nodiscard]] bool hasLocalMonitor() const { return monitorInstalled_; }
    // Another client's keyboard grab over the window ended (a window manager's key binding): the modifiers let go
    // meanwhile went to that client, so the server's modifier state tells which are still held.
    void grabOfAnotherClientEnded();
    // Sends where the pointer is when it lies inside the view (the window became key; before a right press).
    void needSendMouseMove();

    [[nodiscard]] ControlEventViewModel& viewModel() { return model_; }
    [[nodiscard]] LocalKeyTranslator& keyTranslator() { return translator_; }

    // The Mac code of a key event: from the physical key, or from the key itself when there is no scan code.
    [[nodiscard]] static std::optional<int64_t> macKeyCode(const QKeyEvent& event);
    // Lets custom remote cursors decode through Qt's image readers.
    static void installImageSizeReader();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    [[nodiscard]] bool pointerOverView() const;
    [[nodiscard]] bool controlWindowIsKey() const;
    bool handleKey(QKeyEvent* event);
    // One translated key event on its road: the keyboard grab's key state first on the tap road, else the monitor.
    bool deliver(const LocalKeyEvent& event);
    // Releases on the device the modifiers the keyboard no longer holds, by the modifier state an input event
    // carries (`eventKey`: the key event's own key, whose own change the state does not show yet).
    void releaseModifiersNotHeld(Qt::KeyboardModifiers held, std::optional<int64_t> eventKey);
    // Takes the desktop's Caps Lock state: it may have been toggled while another window had the keys.
    void readCapsLock();
    // Tells the device the lock state before a key goes to it, when this session has not been told it yet.
    void tellCapsLock();
    void applyCursor();

    ControlEventViewModel model_;
    LocalKeyTranslator translator_;
    ControlEventManager* controlEventManager_ = nullptr;
    bool monitorInstalled_ = false;
    std::unique_ptr<QAbstractNativeEventFilter> grabEndFilter_;
    std::optional<LocalCursor> cursorType_;
    std::optional<QPointF> lastGlobalPosition_;
    // The Caps Lock state the device was last told, and on which connection.
    std::optional<std::pair<uint64_t, bool>> capsLockTold_;
};
