#pragma once

#include "Platform/Error.h"
#include "Platform/Promise.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The behaviour of the e-mail code page: a code asked for at every showing, the login button enabled by a complete
// code, the login on a click or Return with its loading state, the wrong-code line and the page's analytics.
// Main thread only.
class BrenvikOverseaCodeInputViewModel final : public std::enable_shared_from_this<BrenvikOverseaCodeInputViewModel> {
public:
    static constexpr size_t kCodeLength = 6;
    // The service's code of a wrong verification code.
    static constexpr std::int64_t kIncorrectCode = 1110;

    // What the model reaches outside itself; an empty member takes the program's own.
    struct Dependencies {
        std::function<Promise<bool>()> getEmailVerifyCode;
        std::function<Promise<bool>(const std::string& code)> emailLogin;
        std::function<void(bool show)> setupRootWindow;
        std::function<void(std::string_view eventId)> dataEvent;
        std::function<void(std::string_view eventId)> report;
        std::function<void(const std::string& url)> openURL;
    };

    [[nodiscard]] static std::shared_ptr<BrenvikOverseaCodeInputViewModel> make(Dependencies dependencies = {});
    BrenvikOverseaCodeInputViewModel(const BrenvikOverseaCodeInputViewModel&) = delete;
    BrenvikOverseaCodeInputViewModel& operator=(const BrenvikOverseaCodeInputViewModel&) = delete;

    bool shouldPushCodeInputEvent = true;

    // Told when the button, the overlay or the error line changes.
    std::function<void()> onChange;
    // A failure other than a wrong code, for the page's toast.
    std::function<void(const Error&)> showError;

    [[nodiscard]] bool isLoginButtonEnabled() const { return loginEnabled_; }
    [[nodiscard]] bool isLoading() const { return loading_; }
    [[nodiscard]] bool isShowingCodeError() const { return showingCodeError_; }
    // The address as entered, in full.
    [[nodiscard]] static std::string emailText();
    // The page for users whose code e-mail did not arrive.
    [[nodiscard]] static std::string noReceiveEmailURL();

    void viewDidAppear() { requestCode(); }
    void requestCode();
    // Every edit of the boxes, with their joined text.
    void inputChanged(const std::string& code);
    void didCompleteInput(const std::string& code);
    // Return in a box: logs in only with a complete code.
    void insertNewline(const std::string& code);
    void didClickLoginButton(const std::string& code);
    void didClickNoReceiveEmail();
    void login(const std::string& code);

private:
    explicit BrenvikOverseaCodeInputViewModel(Dependencies dependencies);
    void set(bool& field, bool value);

    Dependencies dependencies_;
    bool loginEnabled_ = false;
    bool loading_ = false;
    bool showingCodeError_ = false;
};
