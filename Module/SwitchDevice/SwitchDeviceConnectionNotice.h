#pragma once

#include "Module/SpiltHome/ViewController/SpiltHomeEvent.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeConnectionState.h"

#include <cstdint>
#include <memory>
#include <string>

// What the sidebar page does with the home connection's events 3, 4 and 5: the notice's state, hint and
// count-down, and whether it slides in or out. A notice hidden for `normal` may not slide in again for 0.3 s.
class SwitchDeviceConnectionNotice final {
public:
    static constexpr double kHideGuardSeconds = 0.3;
    static constexpr int64_t kFirstCountDown = 15;

    class Host {
    public:
        virtual ~Host() = default;
        virtual void applyState(SpiltHomeConnectionState state) = 0;
        virtual void setNoticeShown(bool shown) = 0;
        virtual void setHint(const std::string& text) = 0;
        virtual void setCountDown(int64_t seconds) = 0;
        // The home reconnects when its connection failed.
        virtual void retryConnection() = 0;
    };

    explicit SwitchDeviceConnectionNotice(Host& host);
    ~SwitchDeviceConnectionNotice();
    SwitchDeviceConnectionNotice(const SwitchDeviceConnectionNotice&) = delete;
    SwitchDeviceConnectionNotice& operator=(const SwitchDeviceConnectionNotice&) = delete;

    // Events 3, 4 and 5; false for any other code.
    bool receiveHomeEvent(const SpiltHomeEvent& event);
    // The notice's retry button: the notice shows it is connecting, then the home is asked.
    void clickRetry();

    [[nodiscard]] SpiltHomeConnectionState state() const { return state_; }
    [[nodiscard]] bool isShowConnectionView() const { return *isShowConnectionView_; }
    [[nodiscard]] bool isShown() const { return shown_; }
    [[nodiscard]] const std::string& hint() const { return hint_; }
    [[nodiscard]] int64_t countDown() const { return countDown_; }

    // The retry button's title for a count-down.
    [[nodiscard]] static std::string countDownTitle(int64_t seconds);

private:
    void setHint(std::string text);
    void setCountDown(int64_t seconds);

    Host& host_;
    SpiltHomeConnectionState state_ = SpiltHomeConnectionState::error;
    // Shared with the delayed clearing, which finds it gone once the page is.
    std::shared_ptr<bool> isShowConnectionView_ = std::make_shared<bool>(false);
    bool shown_ = false;
    std::string hint_;
    int64_t countDown_ = kFirstCountDown;
};
