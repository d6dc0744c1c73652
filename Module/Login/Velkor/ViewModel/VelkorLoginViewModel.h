#pragma once

#include "Common/Storage/Network/Response/LoginResponse.h"
#include "Module/Login/Velkor/ViewModel/GoogleSignInClient.h"
#include "Platform/Promise.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TrackProtocol;

// The model of the Google sign-in page: from the click on the Google button to the home window. It checks the
// network, gets an ID token from the sign-in client, exchanges it for the service's login, stores the user, reports
// the attempt and replaces the sign-in window. Main thread only; every callback holds the model weakly, so a page
// that goes away ends its attempt silently.
class VelkorLoginViewModel final : public std::enable_shared_from_this<VelkorLoginViewModel> {
public:
    using Clock = std::chrono::steady_clock;

    // What the model reaches outside itself; an empty member takes the program's own.
    struct Dependencies {
        std::shared_ptr<GoogleSignInClient> client;
        std::function<bool()> isNetworkReachable;
        std::function<void(const TrackProtocol&)> track;
        std::function<Promise<LoginResponse>(const std::string& idToken)> googleSignInAuth;
        std::function<void(bool show)> setupRootWindow;
        std::function<void(const std::string& userID)> setCrashReporterUser;
    };

    [[nodiscard]] static std::shared_ptr<VelkorLoginViewModel> make(Dependencies dependencies = {});
    ~VelkorLoginViewModel();
    VelkorLoginViewModel(const VelkorLoginViewModel&) = delete;
    VelkorLoginViewModel& operator=(const VelkorLoginViewModel&) = delete;

    [[nodiscard]] bool isLoading() const { return isLoading_; }
    // Told of every change of isLoading, on the main thread, as it happens.
    std::function<void(bool)> onLoadingChanged;
    // Set by the page: a short message over the page.
    std::function<void(const std::string&)> showToast;
    // Set by the page: the window the sign-in is presented over, or nothing when the page has none.
    std::function<std::optional<SignInPresenter>()> presentingWindow;
    // Set by the page: the failure alert with the error's description, as a sheet on the page's window.
    std::function<void(const std::string& message)> showLoginFailedAlert;

    std::optional<Clock::time_point> loginStartTime;
    std::optional<Clock::time_point> tokenGetTime;

    // The page has loaded: "login_show".
    void pageDidLoad();
    // The Google button.
    void handleGoogleLogin();

    using ExchangeCompletion = std::function<void(std::optional<LoginResponse>, std::optional<Error>)>;
    void googleSignInWithAuthServer(ExchangeCompletion completion);
    void googleSignInServer(std::function<void(std::optional<std::string>, std::optional<Error>)> completion);
    void googleLoginAuthServer(const std::string& token, ExchangeCompletion completion);

    // The code and text a failure reports: a service error counts by the position of its case.
    struct FailureInfo {
        int code = 0;
        std::string description;
    };
    [[nodiscard]] static FailureInfo failureInfo(const Error& error);

private:
    explicit VelkorLoginViewModel(Dependencies dependencies);

    void setLoading(bool loading);
    void handleLoginSuccess(const LoginResponse& reply);
    void handleLoginFailure(const Error& error);

    Dependencies dependencies_;
    bool isLoading_ = false;
    bool signingIn_ = false;
};
