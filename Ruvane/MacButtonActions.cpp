/*
 * Runs registered actions on mouse events and holds single clicks back while a double click is
 * still possible. Once a double-click pair is registered, a press that matches a pair starts a
 * timer on the main queue and stores a token in the shared state. A release in the meantime only
 * sets a flag there, and the timer's block reads token and flag to decide which pairs run. Without
 * a double-click pair, actions run at once.
 */
#include "Ruvane/MacButtonActions.h"

#include "Platform/DispatchQueue.h"

namespace Ruvane {

// Shared so the timer's block can hold it weakly: a click still waiting when the button goes away
// finds nothing to lock and runs no action.
struct MacButtonActions::State {
    std::vector<Pair> pairs;
    bool haveDoubleClickAction = false;
    bool delayTouchUpInside = false;
    // The pending single click; replaced or reset to cancel it.
    std::shared_ptr<int> pending;
};

namespace {

void call(const MacButtonActions::Pair& pair) {
    if (pair.isAlive && !pair.isAlive())
        return;
    if (pair.invoke)
        pair.invoke();
}

} // namespace

MacButtonActions::MacButtonActions() : state_(std::make_shared<State>()) {}

MacButtonActions::~MacButtonActions() = default;

void MacButtonActions::add(Pair pair) {
    if (pair.eventMask.contains(MacButtonEvent::doubleClick))
        state_->haveDoubleClickAction = true;
    state_->pairs.push_back(std::move(pair));
}

size_t MacButtonActions::count() const {
    return state_->pairs.size();
}
bool MacButtonActions::haveDoubleClickAction() const {
    return state_->haveDoubleClickAction;
}
bool MacButtonActions::hasPendingSingleClick() const {
    return state_->pending != nullptr;
}
bool MacButtonActions::delayTouchUpInside() const {
    return state_->delayTouchUpInside;
}

void MacButtonActions::schedulePendingSingleClick() {
    auto token = std::make_shared<int>(0);
    // The state keeps the lasting reference to the token, so resetting or replacing it is enough
    // to turn the waiting block into a no-op.
    state_->pending = token;
    std::weak_ptr<State> weak = state_;
    std::weak_ptr<int> weakToken = token;
    DispatchQueue::main().asyncAfter(kDoubleClickWindow, [weak, weakToken] {
        auto state = weak.lock();
        auto token = weakToken.lock();
        // Gone with the button, or cancelled by a double click.
        if (!state || !token || state->pending != token)
            return;
        // Copied: a pair's action may register more pairs.
        const auto pairs = state->pairs;
        for (const auto& pair : pairs) {
            const auto mask = pair.eventMask;
            if (mask.contains(MacButtonEvent::doubleClick))
                continue;
            if (mask.contains(MacButtonEvent::touchDown) ||
                (mask.contains(MacButtonEvent::touchUpInside) && state->delayTouchUpInside))
                call(pair);
        }
        // An action may have replaced the token meanwhile; a newer pending click must keep its
        // own.
        if (state->pending == token)
            state->pending.reset();
    });
}

void MacButtonActions::sendActions(MacButtonEvent events, std::optional<MouseDown> event, bool enabled) {
    if (!enabled || state_->pairs.empty())
        return;
    const auto pairs = state_->pairs;
    for (const auto& pair : pairs) {
        const auto mask = pair.eventMask;
        if (!mask.contains(events)) {
            // With click count 2 the wait is dropped and the pair fires; count 3 is odd and counts
            // as a first press again.
            if (event && mask.contains(MacButtonEvent::doubleClick) && events.contains(MacButtonEvent::touchDown) &&
                event->clickCount % 2 == 0 && event->pressure == 1.0) {
                state_->pending.reset();
                call(pair);
            }
            continue;
        }
        if (!state_->haveDoubleClickAction) {
            call(pair);
            continue;
        }
        // The first pair matching the press starts the timer; further matching pairs find it
        // pending and share it.
        if (events.contains(MacButtonEvent::touchDown) && !state_->pending) {
            state_->delayTouchUpInside = false;
            schedulePendingSingleClick();
        } else if (state_->pending &&
                   (events.contains(MacButtonEvent::touchDown) || events.contains(MacButtonEvent::touchUpInside))) {
            state_->delayTouchUpInside = events.contains(MacButtonEvent::touchUpInside);
        } else {
            call(pair);
        }
    }
}

void MacButtonActions::touchUpInside(bool enabled) {
    if (!enabled)
        return;
    const auto pairs = state_->pairs;
    for (const auto& pair : pairs) {
        if (!pair.eventMask.contains(MacButtonEvent::touchUpInside))
            continue;
        // Released after 0.1 s, the pair waits for the timer and runs at 0.3 s. Released after 0.5
        // s, the timer has already cleared its token, so the pair runs here.
        if (state_->haveDoubleClickAction && state_->pending)
            state_->delayTouchUpInside = true;
        else
            call(pair);
    }
}

void MacButtonActions::callPairs(MacButtonEvent event, bool enabled) {
    if (!enabled)
        return;
    const auto pairs = state_->pairs;
    for (const auto& pair : pairs) {
        if (pair.eventMask.contains(event))
            call(pair);
    }
}

} // namespace Ruvane
