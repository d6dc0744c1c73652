#pragma once

#include "Ruvane/MacButtonTypes.h"

#include <functional>
#include <memory>
#include <vector>

namespace Ruvane {

// The target-action pairs of a button and its click timing. With a double-click pair registered, a press holds
// back its single click for 0.3 s: a second press inside that time (an even click count at full pressure) cancels
// it and fires the double-click pairs at once.
class MacButtonActions final {
public:
    static constexpr double kDoubleClickWindow = 0.3;

    struct Pair {
        MacButtonEvent eventMask;
        // False once the target is gone; such a pair is skipped and kept.
        std::function<bool()> isAlive;
        std::function<void()> invoke;
    };
    struct MouseDown {
        int clickCount = 1;
        double pressure = 1.0;
    };

    MacButtonActions();
    ~MacButtonActions();
    MacButtonActions(const MacButtonActions&) = delete;
    MacButtonActions& operator=(const MacButtonActions&) = delete;

    void add(Pair pair);
    [[nodiscard]] size_t count() const;
    [[nodiscard]] bool haveDoubleClickAction() const;
    [[nodiscard]] bool hasPendingSingleClick() const;
    [[nodiscard]] bool delayTouchUpInside() const;

    // A press on the button.
    void sendActions(MacButtonEvent events, std::optional<MouseDown> event, bool enabled);
    // A release inside: touch-up-inside pairs, deferred into a pending single click when there is one.
    void touchUpInside(bool enabled);
    // Pairs listening to `event` (touch up outside, mouse enter, mouse exit), when enabled.
    void callPairs(MacButtonEvent event, bool enabled);

private:
    struct State;
    void schedulePendingSingleClick();
    std::shared_ptr<State> state_;
};

} // namespace Ruvane
