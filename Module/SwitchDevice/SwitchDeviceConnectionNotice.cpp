/*
 * Translates home connection events into the state, hint, count-down and visibility of a notice,
 * which a host draws. Each value is kept here as well as sent to the host, so the getters match
 * what was last sent. A shared flag, separate from the visibility, decides whether an error may
 * bring the notice in.
 */
#include "Module/SwitchDevice/SwitchDeviceConnectionNotice.h"

#include "Platform/DispatchQueue.h"
#include "Resources/Localizable.h"

// Keeps a reference, so the host must outlive the notice. The host is not called here; it gets its
// first values with the first event.
SwitchDeviceConnectionNotice::SwitchDeviceConnectionNotice(Host& host)
    : host_(host), hint_(Localizable::Common::Error::Connection::check()) {}

SwitchDeviceConnectionNotice::~SwitchDeviceConnectionNotice() = default;

std::string SwitchDeviceConnectionNotice::countDownTitle(int64_t seconds) {
    return Localizable::Common::Error::Connection::timeCount(seconds);
}

void SwitchDeviceConnectionNotice::setHint(std::string text) {
    hint_ = std::move(text);
    host_.setHint(hint_);
}

void SwitchDeviceConnectionNotice::setCountDown(int64_t seconds) {
    countDown_ = seconds;
    host_.setCountDown(seconds);
}

// A known code with a value of an unexpected type changes nothing but still returns true, as the
// event was meant for this notice.
bool SwitchDeviceConnectionNotice::receiveHomeEvent(const SpiltHomeEvent& event) {
    switch (event.code) {
    case SpiltHomeEvent::connectionState: {
        const auto* state = std::any_cast<SpiltHomeConnectionState>(&event.value);
        if (!state)
            return true;
        state_ = *state;
        host_.applyState(state_);
        if (state_ == SpiltHomeConnectionState::normal) {
            shown_ = false;
            host_.setNoticeShown(false);
            std::weak_ptr<bool> flag = isShowConnectionView_;
            // The flag stays set until the delay ends. After `normal` at 5.0 s hides a shown
            // notice, an `error` at 5.2 s updates the state but does not slide it in; one at 5.4 s
            // does.
            DispatchQueue::main().asyncAfter(kHideGuardSeconds, [flag] {
                if (auto shown = flag.lock())
                    *shown = false;
            });
        } else if (state_ == SpiltHomeConnectionState::error && !*isShowConnectionView_) {
            *isShowConnectionView_ = true;
            // Text and count-down are reset before the slide-in, so leftovers from an earlier
            // failure do not appear.
            setHint(Localizable::Common::Error::Connection::check());
            setCountDown(kFirstCountDown);
            shown_ = true;
            host_.setNoticeShown(true);
        }
        return true;
    }
    case SpiltHomeEvent::errorCode:
        if (const auto* code = std::any_cast<int64_t>(&event.value))
            setHint(Localizable::Common::Error::Connection::Error::check(*code));
        return true;
    case SpiltHomeEvent::reconnectCount:
        if (const auto* seconds = std::any_cast<int64_t>(&event.value))
            setCountDown(*seconds);
        return true;
    default:
        return false;
    }
}

void SwitchDeviceConnectionNotice::clickRetry() {
    // Set before the home is asked, so a state reported during that call is not overwritten by
    // `connecting`.
    state_ = SpiltHomeConnectionState::connecting;
    host_.applyState(state_);
    host_.retryConnection();
}
