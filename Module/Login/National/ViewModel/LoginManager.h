#pragma once

#include "Common/Helper/Observable.h"
#include "Common/Storage/UserDefault.h"
#include "Module/Login/National/ViewModel/HistoryEmail.h"
#include "Module/Login/National/ViewModel/HistoryPhoneNumber.h"
#include "Platform/Error.h"
#include "Platform/Promise.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The account logic behind the code sign-in pages and the one place the program signs out from: what was entered
// (region, phone number, e-mail address), the remembered numbers and addresses, the code requests and code logins
// with their analytics, and sign-out. Main thread only; one shared instance for the life of the program.
class LoginManager final {
public:
    static constexpr size_t kMaxHistory = 5;

    // A phone or e-mail operation started without its number or address.
    struct LoginError {
        static constexpr std::string_view domain = "LoginManager.LoginError";
        enum Code : int { phoneNumberEmpty = 0, emailEmpty = 1 };
        [[nodiscard]] static Error make(Code code);
    };

    [[nodiscard]] static LoginManager& shared();
    // A fresh shared instance, as at program start; the stored histories are read again.
    static void resetSharedForTesting();

    LoginManager();
    LoginManager(const LoginManager&) = delete;
    LoginManager& operator=(const LoginManager&) = delete;

    // True: the next code request opens a new sign-in attempt ("login_event").
    bool shouldPushLoginEvent = true;
    // Oldest first, at most five, never two equal entries; kept across sign-out.
    UserDefault<std::vector<HistoryPhoneNumber>> historyPhoneNumber;
    UserDefault<std::vector<HistoryEmail>> historyEmail;
    // The calling code without "+".
    Observable<std::string> regionCode{"86"};
    std::optional<std::string> lastPhoneNumber;
    std::optional<std::string> phoneNumber;
    std::optional<std::string> lastEmail;
    std::optional<std::string> email;

    // The text without blanks is a whole number for the current region: 11 digits from 1 under "86", 5 to 11 digits
    // elsewhere.
    [[nodiscard]] bool isValidPhoneNumber(std::string_view text) const;
    void saveHistoryPhoneNumber();
    void saveHistoryEmail();
    // Succeeds at once when this computer's device id is stored, else registers it and stores the new id.
    [[nodiscard]] Promise<Void> checkDeviceId();
    // The four code operations: true on success, the error otherwise, on the main queue.
    [[nodiscard]] Promise<bool> getVerifyCode();
    [[nodiscard]] Promise<bool> getEmailVerifyCode();
    [[nodiscard]] Promise<bool> login(const std::string& code);
    [[nodiscard]] Promise<bool> emailLogin(const std::string& code);
    // The phone number as the user record keeps it: asterisks in place of the 4th to 9th characters; nothing
    // without a number of at least 9 characters.
    [[nodiscard]] std::optional<std::string> maskedPhoneNumber() const;

    void clearUserInfo();
    // Ends the home window's signalling connection when the home window is the root window.
    void stopAllConnections();
    // Clears the user, closes every user window, shows the sign-in window and posts "didLogOutNotification".
    void logout();
    // Makes the service's refusal of the stored token (code 1120) end the connection and sign out.
    static void installRefusedTokenSignOut();

private:
    enum class Channel { phone, email };
    [[nodiscard]] Promise<bool> requestCode(Channel channel);
    [[nodiscard]] Promise<bool> loginWithCode(Channel channel, const std::string& code);
};
