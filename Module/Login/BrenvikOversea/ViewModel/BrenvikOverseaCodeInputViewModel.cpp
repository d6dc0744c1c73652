#include "Module/Login/BrenvikOversea/ViewModel/BrenvikOverseaCodeInputViewModel.h"

#include "Common/Common/ProgramContext.h"
#include "Common/Common/StatisticsEvent/DataEvent.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Storage/Network/APIError.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "Module/Login/National/ViewModel/SignInLinks.h"

namespace {
using Weak = std::weak_ptr<BrenvikOverseaCodeInputViewModel>;
}

std::shared_ptr<BrenvikOverseaCodeInputViewModel> BrenvikOverseaCodeInputViewModel::make(Dependencies dependencies) {
    return std::shared_ptr<BrenvikOverseaCodeInputViewModel>(
        new BrenvikOverseaCodeInputViewModel(std::move(dependencies)));
}

BrenvikOverseaCodeInputViewModel::BrenvikOverseaCodeInputViewModel(Dependencies d) : dependencies_(std::move(d)) {
    auto& d_ = dependencies_;
    if (!d_.getEmailVerifyCode)
        d_.getEmailVerifyCode = [] { return LoginManager::shared().getEmailVerifyCode(); };
    if (!d_.emailLogin)
        d_.emailLogin = [](const std::string& code) { return LoginManager::shared().emailLogin(code); };
    if (!d_.setupRootWindow) {
        d_.setupRootWindow = [](bool show) {
            if (auto program = ProgramContext::current())
                program->setupRootWindow(show);
        };
    }
    if (!d_.dataEvent)
        d_.dataEvent = [](std::string_view id) { DataEvent(id); };
    if (!d_.report)
        d_.report = [](std::string_view id) { StatisticsEvent::report(id); };
    if (!d_.openURL)
        d_.openURL = [](const std::string& url) { SignInLinks::open(url); };
}

std::string BrenvikOverseaCodeInputViewModel::emailText() {
    return LoginManager::shared().email.value_or("");
}

std::string BrenvikOverseaCodeInputViewModel::noReceiveEmailURL() {
    return SignInLinks::webPageURL("/help/email-code.html");
}

void BrenvikOverseaCodeInputViewModel::set(bool& field, bool value) {
    if (field == value)
        return;
    field = value;
    if (onChange)
        onChange();
}

void BrenvikOverseaCodeInputViewModel::requestCode() {
    shouldPushCodeInputEvent = true;
    dependencies_.getEmailVerifyCode().observe([self = Weak(weak_from_this())](const Promise<bool>::Result& result) {
        auto model = self.lock();
        if (model && result.index() == 1 && model->showError)
            model->showError(std::get<1>(result));
    });
}

void BrenvikOverseaCodeInputViewModel::inputChanged(const std::string& code) {
    set(loginEnabled_, code.size() == kCodeLength);
    set(showingCodeError_, false);
    if (shouldPushCodeInputEvent) {
        dependencies_.dataEvent("verify_code_input");
        shouldPushCodeInputEvent = false;
    }
}

void BrenvikOverseaCodeInputViewModel::didCompleteInput(const std::string& code) {
    dependencies_.report("input_verify_code_finish");
    set(loginEnabled_, code.size() == kCodeLength);
}

void BrenvikOverseaCodeInputViewModel::insertNewline(const std::string& code) {
    if (code.size() != kCodeLength)
        return;
    dependencies_.report("click_login");
    login(code);
}

void BrenvikOverseaCodeInputViewModel::didClickLoginButton(const std::string& code) {
    dependencies_.report("click_login");
    login(code);
}

void BrenvikOverseaCodeInputViewModel::didClickNoReceiveEmail() {
    dependencies_.report("click_login_email");
    dependencies_.openURL(noReceiveEmailURL());
}

void BrenvikOverseaCodeInputViewModel::login(const std::string& code) {
    // One login at a time: a Return while the first answer is out is not a second login.
    if (loading_)
        return;
    set(showingCodeError_, false);
    set(loading_, true);
    dependencies_.emailLogin(code).observe([self = Weak(weak_from_this())](const Promise<bool>::Result& result) {
        auto model = self.lock();
        if (!model)
            return;
        model->set(model->loading_, false);
        if (result.index() == 0) {
            model->dependencies_.setupRootWindow(true);
            return;
        }
        const Error& error = std::get<1>(result);
        const APIError* service = APIError::from(error);
        if (service && service->serviceCode() == kIncorrectCode)
            model->set(model->showingCodeError_, true);
        else if (model->showError)
            model->showError(error);
    });
}
