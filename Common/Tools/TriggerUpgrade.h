#pragma once

#include "Proto/VexoPbFwd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class Timer;

// The user's answer to the upgrade question.
enum class TriggerUpgradeChooseOptions : int { now = 1, later = 2 };

// The service request that passes the answer on to the remote side.
struct TriggerUpgradeRequestInput {
    std::string deviceID;
    int64_t type = 1;
    // Sent as "scene".
    std::string sceen;
    // {"updateType":N}
    std::string extra;

    [[nodiscard]] std::string description() const;
    [[nodiscard]] static std::string extraFor(TriggerUpgradeChooseOptions option);
};

// The top toast of a page as the upgrade sees it. The page may already be gone when it is removed.
class TriggerUpgradeTopToast {
public:
    virtual ~TriggerUpgradeTopToast() = default;
    virtual void setTitle(const std::string& title) = 0;
    virtual void removeFromSuperview() = 0;
};

// A page that can show the upgrade's top toast and ask its question. A page that cannot keeps the defaults.
class TriggerUpgradeHost {
public:
    virtual ~TriggerUpgradeHost() = default;
    // Adds the toast 64 pt below the page's top, centred, 48 pt high. Its "later" and close buttons each run their
    // block and then remove the toast. Null when the page cannot show one.
    [[nodiscard]] virtual std::shared_ptr<TriggerUpgradeTopToast>
    addTriggerUpgradeTopToast(std::function<void()> laterUpgradeBlock, std::function<void()> closeBlock) {
        (void)laterUpgradeBlock, (void)closeBlock;
        return nullptr;
    }
    // A window-modal sheet with two buttons; `chosen` is told true for the first and false for the second, and
    // nothing when the sheet ends otherwise.
    virtual void showTriggerUpgradeAlert(const std::string& title, const std::string& message,
                                         const std::string& confirm, const std::string& cancel,
                                         std::function<void(bool)> chosen) {
        (void)title, (void)message, (void)confirm, (void)cancel, (void)chosen;
    }
};

// The two upgrade dialogues of a session: the question asked when a feature needs a newer remote side, and the
// ten-second top toast after the remote side has downloaded an update, in which the user may postpone the
// restart. One per session model. Main thread only.
class TriggerUpgrade final : public std::enable_shared_from_this<TriggerUpgrade> {
public:
    static constexpr int32_t kDownloadReadyCode = -8;

    [[nodiscard]] static std::shared_ptr<TriggerUpgrade> make();
    ~TriggerUpgrade();
    TriggerUpgrade(const TriggerUpgrade&) = delete;
    TriggerUpgrade& operator=(const TriggerUpgrade&) = delete;

    // Installed by the owner: sends the stop-acquire-update message to the remote side.
    std::function<void(const VexoPb_Message&)> sendStopAcquireUpdate;
    int topToastTimeout = 10;
    std::shared_ptr<TriggerUpgradeTopToast> topToast;
    int topToastCount = 0;
    // Present exactly while a count-down runs.
    [[nodiscard]] bool isCounting() const { return topToastTimer_ != nullptr; }

    // source 0: the general question; 1: resuming transfers; anything else: a feature of the control page.
    // `completion` gets true for "now" and false for "later".
    static void showPopUpWhenControlledVersionIsLow(int source, TriggerUpgradeHost& window,
                                                    std::function<void(bool)> completion);
    static void sendRequestWhenChooseOption(const TriggerUpgradeRequestInput& input);
    [[nodiscard]] static bool isReceiveControlledDownloadIsReady(int32_t code);
    void showTopTipsToAutoRestartAndUpdate(TriggerUpgradeHost& view);
    void sendStopUpdate();
    void startTopToastTimer();
    void cancelTopToastTimer();

private:
    TriggerUpgrade();

    std::unique_ptr<Timer> topToastTimer_;
};
