#pragma once

#include "Ruvane/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

class ControlEventManager;
class ControlEventPage;

// One key event as the local key monitor sees it: Mac key code, Mac modifier flags, the characters typed.
struct LocalKeyEvent {
    enum class Type { keyDown, keyUp, flagsChanged };
    Type type = Type::keyDown;
    int64_t keyCode = 0;
    uint64_t flags = 0;
    std::string characters;
};

// What the input capture view does with the window's mouse, wheel, pinch and key events: the pointer and key rules
// of the view, without the toolkit. The view turns its events into these calls (locations in the view's points,
// origin top left; event times in seconds) and passes whether the pointer is over the view itself. Main thread,
// except handleIOKitMouseDelta.
class ControlEventViewModel final {
public:
    enum class GesturePhase { began, changed, ended, cancelled, other };

    ControlEventViewModel();
    ~ControlEventViewModel();
    ControlEventViewModel(const ControlEventViewModel&) = delete;
    ControlEventViewModel& operator=(const ControlEventViewModel&) = delete;

    // Both outlive the view model or are cleared before they go.
    void setControlEventManager(ControlEventManager* manager) { controlEventManager_ = manager; }
    void setContainerViewController(ControlEventPage* page) { containerViewController_ = page; }
    // Takes over the raw pointer deltas of game mode (the newest view wins).
    void installRawDeltaHandler();

    // Offset of the visible part of the picture inside its scroll view, added to every absolute position.
    Ruvane::Point ofsetForScrollView;

    // --- Mouse. `index` is the button index 0 (left) to 4.
    void mouseDown(Ruvane::Point location, double eventTime, bool pointerOverView);
    void rightMouseDown(Ruvane::Point pointerLocation, Ruvane::Size bounds, bool pointerOverView);
    // The system's button number: 2 middle, 3 and 4 the side buttons.
    void otherMouseDown(int buttonNumber, bool pointerOverView);
    void mouseUp(int index, bool pointerOverView);
    void otherMouseUp(int buttonNumber, bool pointerOverView);
    void mouseDragged(Ruvane::Point location, double eventTime, Ruvane::Point delta, bool pointerOverView);
    void mouseMoved(Ruvane::Point location, double eventTime, Ruvane::Point delta, bool pointerOverView);
    void scrollWheel(double deltaX, double deltaY, bool hasPreciseDeltas);
    void magnify(GesturePhase phase, double delta);
    // Sends where the pointer is when it lies inside the view.
    // `windowLocation` is the same pointer in the window's coordinates, for the log; the view's point without it.
    void needSendMouseMove(Ruvane::Point pointerLocation, Ruvane::Size bounds,
                           std::optional<Ruvane::Point> windowLocation = std::nullopt);
    // From the raw pointer's thread.
    void handleIOKitMouseDelta(int64_t dx, int64_t dy);

    // --- Keys: the local key monitor. True when the event is swallowed, false when it goes on to the system.
    bool handleLocalKeyEvent(const LocalKeyEvent& event, bool controlWindowIsKey);
    [[nodiscard]] bool checkMenuShortCut(const LocalKeyEvent& event);
    [[nodiscard]] bool checkIsNeedIgnore(const LocalKeyEvent& event);

    [[nodiscard]] bool canUseIOKit() const;
    [[nodiscard]] double trackPadZoom() const { return trackPadZoom_; }
    [[nodiscard]] bool hasPendingFallback() const;

private:
    struct Shared;

    void handleMouseMove(Ruvane::Point location, double eventTime, Ruvane::Point delta);
    void sendRelativeMove(int64_t dx, int64_t dy);
    void cancelDelayItem();
    void fallBackToWindowDeltas();
    [[nodiscard]] int64_t gameModeMouseSpeed() const;
    void localKeyDown(const LocalKeyEvent& event);
    void localKeyUp(const LocalKeyEvent& event);
    void localFlagsChanged(const LocalKeyEvent& event);
    void modifyAction(const LocalKeyEvent& event);
    void toggleFloatingBallHidden();
    void switchScreen(bool isNext);
    [[nodiscard]] bool tapHandlesKeys() const;

    ControlEventManager* controlEventManager_ = nullptr;
    ControlEventPage* containerViewController_ = nullptr;
    std::shared_ptr<Shared> shared_;
    double lastMoveTimeInterval_ = 0;
    double lastRelativeMoveTimeInterval_ = 0;
    int64_t relativeMoveStashX_ = 0;
    int64_t relativeMoveStashY_ = 0;
    std::shared_ptr<bool> delayItem_;
    double trackPadZoom_ = 0;
    bool lastDirectionIsX_ = false;
    // Keys whose press a kept shortcut took: their release is the program's too, whatever is held by then.
    std::set<int64_t> keptKeysDown_;
};
