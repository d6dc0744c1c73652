#pragma once

#include "Common/Helper/Observable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class Timer;

enum class DeleteAccountStep { step1 = 0, step2 = 1 };

// The account-deletion window's state: the step shown, the typed code, the confirmation, the resend countdown
// and whether the deletion request runs. The window's controller reaches the service through the callbacks.
class DeleteAccountViewModel final {
public:
    static constexpr int kCountdownSeconds = 60;
    // The end of the terms counts as reached this close to the box's bottom edge.
    static constexpr double kScrolledToBottomSlack = 20;

    // The e-mail notice of step 2, split around the address so the view can highlight it.
    struct EmailNotice {
        std::string prefix;
        // Nothing when the text has no place for the address: then `prefix` is the whole notice.
        std::optional<std::string> address;
        std::string suffix;
        friend bool operator==(const EmailNotice&, const EmailNotice&) = default;
    };

    // Reads the signed-in user's address once.
    DeleteAccountViewModel();
    explicit DeleteAccountViewModel(std::string userEmail);
    ~DeleteAccountViewModel();
    DeleteAccountViewModel(const DeleteAccountViewModel&) = delete;
    DeleteAccountViewModel& operator=(const DeleteAccountViewModel&) = delete;

    Observable<DeleteAccountStep> currentStep{DeleteAccountStep::step1};
    Observable<std::string> verificationCode{std::string()};
    Observable<bool> hasConfirmedInformation{false};
    Observable<int> countdownSeconds{0};
    Observable<bool> isCountingDown{false};
    Observable<bool> isDeleting{false};
    const std::string userEmail;

    std::function<void()> onDismiss = [] {};
    std::function<void()> onSendCode = [] {};
    std::function<void(const std::string& code)> onDelete = [](const std::string&) {};

    void startCountdown();
    void updateCountdown();
    void stopCountdown();
    // Trims the code, marks the deletion as running and hands the code on.
    void confirmDeletion();

    // The send button: starts the countdown, then asks for a code.
    void sendCode();
    // Escape: step 2 goes back to the terms, keeping the code; the terms close the window. Nothing while deleting.
    void cancelOperation();
    // Step 2 went away (back to step 1, or the window closed).
    void step2Disappeared();

    // The code counts as typed: one of blanks makes Delete usable, and the service answers the empty code it becomes.
    [[nodiscard]] bool canDelete() const;
    [[nodiscard]] bool canSendCode() const { return !isCountingDown.value() && !isDeleting.value(); }
    [[nodiscard]] std::string sendButtonTitle() const;
    [[nodiscard]] EmailNotice emailNotice() const;

    [[nodiscard]] static std::string trimmed(const std::string& code);
    // Whether the terms' end marker, at `markerBottom` in the box's coordinates, lies within reach of the bottom of
    // a box `boxHeight` high.
    [[nodiscard]] static bool hasReachedTermsEnd(std::optional<double> markerBottom, double boxHeight);
    [[nodiscard]] static EmailNotice makeEmailNotice(const std::string& format, const std::string& email);

private:
    std::unique_ptr<Timer> countdownTimer_;
    std::shared_ptr<DeleteAccountViewModel*> self_;
};
