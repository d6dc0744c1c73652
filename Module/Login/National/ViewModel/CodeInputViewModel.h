#pragma once

#include "Platform/Error.h"
#include "Platform/Promise.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class Timer;

// The behaviour of the SMS code page: asking for the code when the page shows, the 60-second resend countdown on
// the dispatch clock, the error line of a wrong code, the login with a complete code and the page's analytics.
// Main thread only. The countdown ends with the model: a page that went away stops counting.
class CodeInputViewModel final : public std::enable_shared_from_this<CodeInputViewModel> {
public:
    static constexpr int kCountdownSeconds = 60;
    // The service's code of a wrong verification code.
    static constexpr std::int64_t kIncorrectCode = 1110;

    // What the model reaches outside itself; an empty member takes the program's own.
    struct Dependencies {
        std::function<Promise<bool>()> getVerifyCode;
        std::function<Promise<bool>(const std::string& code)> login;
        std::function<void(bool show)> setupRootWindow;
        std::function<void(std::string_view eventId)> dataEvent;
        std::function<void(std::string_view eventId)> report;
    };

    [[nodiscard]] static std::shared_ptr<CodeInputViewModel> make(Dependencies dependencies = {});
    ~CodeInputViewModel();
    CodeInputViewModel(const CodeInputViewModel&) = delete;
    CodeInputViewModel& operator=(const CodeInputViewModel&) = delete;

    bool canSendCode = true;
    bool shouldPushCodeInputEvent = true;
    [[nodiscard]] int timerCount() const { return timerCount_; }

    // Told when the resend button or the error line changes.
    std::function<void()> onChange;
    // A failure other than a wrong code, for the page's toast.
    std::function<void(const Error&)> showError;

    [[nodiscard]] bool isGetCodeButtonEnabled() const { return timerCount_ == 0 && !timer_; }
    // The resend button's title in its current state: counting down while disabled.
    [[nodiscard]] std::string getCodeButtonTitle() const;
    [[nodiscard]] bool isShowingCodeError() const { return showingCodeError_; }
    // "<desc> +<region> <masked number>", the number left out when it is too short to mask.
    [[nodiscard]] static std::string descriptionText();

    void viewDidAppear();
    void requestCode();
    void didClickRetryButton();
    // Every edit of the boxes.
    void inputChanged();
    // The sixth digit was typed.
    void didCompleteInput(const std::string& code);

private:
    explicit CodeInputViewModel(Dependencies dependencies);
    void startTimer();
    void countdownTick();
    void stopTimer();
    void setCodeError(bool showing);
    void changed();

    Dependencies dependencies_;
    std::unique_ptr<Timer> timer_;
    int timerCount_ = 0;
    int lastShownCount_ = 0;
    bool showingCodeError_ = false;
    bool loggingIn_ = false;
};
