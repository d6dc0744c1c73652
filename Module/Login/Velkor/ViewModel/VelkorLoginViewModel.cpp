/*
 * Drives the login page: a click starts the Google sign-in, the ID token is exchanged at the
 * backend, and the reply is stored before the root window is set up; a failure is tracked and,
 * unless it is a cancellation, shown. googleSignInWithAuthServer chains the two network steps, and
 * their result comes back through nested completions to handleGoogleLogin, which handles it on the
 * main queue. The page can go away at any step, so callbacks that need the model hold it weakly.
 * Outside services are reached through dependencies_.
 */
#include "Module/Login/Velkor/ViewModel/VelkorLoginViewModel.h"

#include "Common/Common/ProgramContext.h"
#include "Common/Common/Tracker/TrackerLog+Events.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/APIError.h"
#include "Common/Storage/Network/APIProvider.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Environment.h"
#include "Common/Storage/UserManager.h"
#include "Extension/Double+Text.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "Module/Login/Velkor/ViewModel/OAuthSignInClient.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Reachability.h"
#include "Platform/Workspace.h"
#include "Resources/Localizable.h"

#include <cstdio>

namespace {

using Weak = std::weak_ptr<VelkorLoginViewModel>;

constexpr const char* kGoogle = "google";

std::string seconds(VelkorLoginViewModel::Clock::time_point since) {
    return fixedText(std::chrono::duration<double>(VelkorLoginViewModel::Clock::now() - since).count(), 2) + "秒";
}

// The system's generic text for an error it knows nothing about.
Error localError(std::string domain, int code) {
    // Built before `domain` is moved into the Error. For ("no Token", -2581) the part in
    // parentheses reads "no Token error -2581."
    const std::string description =
        "The operation couldn’t be completed. (" + domain + " error " + std::to_string(code) + ".)";
    return Error(std::move(domain), code, description);
}

// One sign-in client for the program: the page comes and goes, the provider and its HTTP client stay.
std::shared_ptr<GoogleSignInClient> programClient() {
    // Built on the first call and then kept. The workspace is looked up only at that moment, so
    // the first call has to come after ProgramContext::current() is set.
    static std::shared_ptr<GoogleSignInClient> client = [] {
        auto program = ProgramContext::current();
        std::shared_ptr<Workspace> workspace = program ? program->workspace() : nullptr;
        return std::make_shared<OAuthSignInClient>(
            OAuthSignInClient::Configuration{Environment::oauthIssuer(), Environment::oauthClientID()},
            APIProvider::shared().client(), workspace);
    }();
    return client;
}

} // namespace

// The model must be owned by a shared_ptr: with any other owner weak_from_this() is empty, and the
// callbacks would drop every result while the page stays in its loading state.
std::shared_ptr<VelkorLoginViewModel> VelkorLoginViewModel::make(Dependencies dependencies) {
    return std::shared_ptr<VelkorLoginViewModel>(new VelkorLoginViewModel(std::move(dependencies)));
}

// Fills in only what the caller left empty, so a test can replace single services. The methods
// below rely on this and call the dependencies without a null check.
VelkorLoginViewModel::VelkorLoginViewModel(Dependencies d) : dependencies_(std::move(d)) {
    auto& d_ = dependencies_;
    if (!d_.client)
        d_.client = programClient();
    if (!d_.isNetworkReachable)
        d_.isNetworkReachable = [] { return Reachability::isNetworkReachable(); };
    if (!d_.track)
        d_.track = [](const TrackProtocol& event) { event.track(); };
    if (!d_.googleSignInAuth) {
        // The backend wraps its answer in a DataResponse; map unwraps it, so observers get the
        // bare LoginResponse.
        d_.googleSignInAuth = [](const std::string& idToken) {
            return makeAPIRequest<DataResponse<LoginResponse>>(API::googleSignInAuth(idToken))
                .map([](const DataResponse<LoginResponse>& reply) { return reply.data; });
        };
    }
    if (!d_.setupRootWindow) {
        d_.setupRootWindow = [](bool show) {
            if (auto program = ProgramContext::current())
                program->setupRootWindow(show);
        };
    }
    if (!d_.setCrashReporterUser) {
        d_.setCrashReporterUser = [](const std::string& userID) {
            if (auto program = ProgramContext::current())
                program->setCrashReportUser(userID);
        };
    }
}

// signingIn_ guards the cancel because the default client is shared by the whole program: a page
// that is not waiting for it must leave it alone.
VelkorLoginViewModel::~VelkorLoginViewModel() {
    // The page went away while the browser was open: the listener closes and a late answer is dropped.
    if (signingIn_ && dependencies_.client)
        dependencies_.client->cancel();
}

// Tells the page only about changes; setting the same value again is silent.
void VelkorLoginViewModel::setLoading(bool loading) {
    if (isLoading_ == loading)
        return;
    isLoading_ = loading;
    if (onLoadingChanged)
        onLoadingChanged(loading);
}

void VelkorLoginViewModel::pageDidLoad() {
    dependencies_.track(LoginEvent(LoginEvent::login_show{}));
}

void VelkorLoginViewModel::handleGoogleLogin() {
    dependencies_.track(LoginEvent(LoginEvent::login_click{"button", "google_login"}));
    // Checked after the click is tracked but before loading starts, so an offline click is counted
    // and leaves no loading state to undo.
    if (!dependencies_.isNetworkReachable()) {
        if (showToast)
            showToast(Localizable::Error::networkNotAvailable());
        return;
    }
    loginStartTime = Clock::now();
    Log::debug("[Google登录] [时间统计] 开始Google登录流程");
    setLoading(true);

    googleSignInWithAuthServer(
        [self = Weak(weak_from_this())](std::optional<LoginResponse> reply, std::optional<Error> error) {
            // The completion can run at once, for instance when there is no window, or later from
            // a network callback. Posting gives both the same path: the result is handled on the
            // main queue, after handleGoogleLogin has returned.
            DispatchQueue::main().async([self, reply = std::move(reply), error = std::move(error)] {
                auto model = self.lock();
                if (!model)
                    return;
                // Loading ends before the result is handled, so the page is already idle when the
                // root window changes or an alert appears.
                model->setLoading(false);
                if (reply)
                    model->handleLoginSuccess(*reply);
                else if (error)
                    model->handleLoginFailure(*error);
                if (model->tokenGetTime)
                    Log::debug("[Google登录] [时间统计] Token调用后台登录耗时: " + seconds(*model->tokenGetTime));
                if (model->loginStartTime)
                    Log::debug(std::string(error ? "[Google登录] [时间统计] 登录失败，总耗时: "
                                                 : "[Google登录] [时间统计] 整个登录流程总耗时: ") +
                               seconds(*model->loginStartTime));
            });
        });
}

// Two steps, one completion: a failed sign-in reports at once and the backend is not asked;
// otherwise the backend's result is passed on. If the model is gone when the token arrives, the
// completion is not called.
void VelkorLoginViewModel::googleSignInWithAuthServer(ExchangeCompletion completion) {
    googleSignInServer(
        [self = Weak(weak_from_this()), completion](std::optional<std::string> token, std::optional<Error> error) {
            auto model = self.lock();
            if (!model)
                return;
            if (!token) {
                // googleSignInServer sends an error whenever it sends no token; the fallback keeps
                // the result well formed should that change.
                completion(std::nullopt, error.value_or(localError("no Token", -2581)));
                return;
            }
            // Splits the total time in two: up to here the provider's part, from here the
            // backend's.
            model->tokenGetTime = Clock::now();
            if (model->loginStartTime)
                Log::debug("[Google登录] [时间统计] 获取Google Token耗时: " + seconds(*model->loginStartTime));
            model->googleLoginAuthServer(*token, completion);
        });
}

void VelkorLoginViewModel::googleSignInServer(
    std::function<void(std::optional<std::string>, std::optional<Error>)> completion) {
    // The browser flow needs a window to return to, so a missing callback and a callback without a
    // window both end here, before signingIn_ is set.
    std::optional<SignInPresenter> window = presentingWindow ? presentingWindow() : std::nullopt;
    if (!window) {
        if (completion)
            completion(std::nullopt, localError("unknow", -1));
        return;
    }
    // Set before the call, so that a completion run inside signIn is not overwritten by a late
    // `true`.
    signingIn_ = true;
    dependencies_.client->signIn(*window, [self = Weak(weak_from_this()), completion](std::optional<std::string> token,
                                                                                      std::optional<Error> error) {
        if (auto model = self.lock())
            model->signingIn_ = false;
        // An error outranks a token, and an empty token counts as none, so the completion gets
        // exactly one of the two.
        if (error) {
            Log::debug("[Google登录] 调起Google登录失败，错误 = " + error->description());
            if (completion)
                completion(std::nullopt, error);
        } else if (token && !token->empty()) {
            if (completion)
                completion(token, std::nullopt);
            // The token itself never reaches a log line.
            Log::debug("[Google登录] 调起Google登录成功，已获取Token");
        } else {
            if (completion)
                completion(std::nullopt, localError("no Token", -2581));
            Log::debug("[Google登录] 调起Google登录失败，未获取到Token");
        }
    });
}

void VelkorLoginViewModel::googleLoginAuthServer(const std::string& token, ExchangeCompletion completion) {
    // Index 0 of the result holds the reply, index 1 the error.
    dependencies_.googleSignInAuth(token).observe([completion](const Promise<LoginResponse>::Result& result) {
        if (result.index() == 0) {
            completion(std::get<0>(result), std::nullopt);
            Log::debug("[Google登录] 通过google token请求后台登录成功。");
        } else {
            completion(std::nullopt, std::get<1>(result));
            Log::debug("[Google登录] 通过google token请求后台登录失败，err = " + std::get<1>(result).description());
        }
    });
}

void VelkorLoginViewModel::handleLoginSuccess(const LoginResponse& reply) {
    auto& user = UserManager::shared();
    user.userID.set(reply.userId);
    user.token.set(reply.token);
    user.nickName.set(reply.nickname);
    // The phone number is the one value here that comes from LoginManager instead of the reply.
    user.phoneNumber.set(LoginManager::shared().maskedPhoneNumber());
    user.memberExpiredAt.set(reply.memberExpiredAt);
    user.email.set(reply.email);
    user.givenName.set(reply.givenName);
    user.familyName.set(reply.familyName);
    dependencies_.setCrashReporterUser(reply.userId);
    dependencies_.track(LoginEvent(LoginEvent::login_success{kGoogle}));
    // Comes last, so that whatever the new root window reads from UserManager is already this
    // user's.
    dependencies_.setupRootWindow(true);
}

// A service error reports its kind as the code together with its message; other errors keep their
// own code and description.
VelkorLoginViewModel::FailureInfo VelkorLoginViewModel::failureInfo(const Error& error) {
    if (const APIError* service = APIError::from(error))
        return {static_cast<int>(service->kind()), service->message()};
    return {error.code(), error.description()};
}

void VelkorLoginViewModel::handleLoginFailure(const Error& error) {
    const FailureInfo info = failureInfo(error);
    dependencies_.track(LoginEvent(LoginEvent::login_fail{kGoogle, kGoogle, info.code, info.description}));
    // A cancellation has been tracked above like other failures, but the user gets no alert for
    // their own choice.
    if (info.code == GoogleSignInError::canceled)
        return;
    // The message is copied into the block, since `error` is only a reference and may be gone when
    // the block runs.
    DispatchQueue::main().async([self = Weak(weak_from_this()), message = info.description] {
        auto model = self.lock();
        if (model && model->showLoginFailedAlert)
            model->showLoginFailedAlert(message);
    });
}
