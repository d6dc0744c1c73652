#include "Module/AppSetting/ViewModel/DeleteAccountFlow.h"

#include "Common/Log/Log.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIError.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Common/Storage/Network/BaseResponse.h"
#include "Common/Storage/UserManager.h"
#include "Module/AppSetting/ViewModel/DeleteAccountViewModel.h"
#include "Resources/Localizable.h"

namespace {

constexpr std::int64_t kCodeAlreadySent = 1112;

template <class F> void call(const F& function) {
    if (function)
        function();
}

} // namespace

DeleteAccountFlow::DeleteAccountFlow(Presenter presenter, EmailSource email)
    : presenter_(std::move(presenter)),
      email_(email ? std::move(email) : [] { return UserManager::shared().email.get(); }) {}

void DeleteAccountFlow::attach(const std::shared_ptr<DeleteAccountViewModel>& viewModel) {
    std::weak_ptr<DeleteAccountFlow> weak = weak_from_this();
    // The model owns its callbacks, so they must not own it back.
    std::weak_ptr<DeleteAccountViewModel> model = viewModel;
    viewModel->onDismiss = [weak] {
        if (auto self = weak.lock())
            call(self->presenter_.closeWindow);
    };
    viewModel->onSendCode = [weak, model] {
        auto self = weak.lock();
        if (auto strong = model.lock(); self && strong)
            self->sendEmailCode(strong);
    };
    viewModel->onDelete = [weak, model](const std::string& code) {
        auto self = weak.lock();
        if (auto strong = model.lock(); self && strong)
            self->deleteAccount(code, strong);
    };
}

void DeleteAccountFlow::sendEmailCode(const std::shared_ptr<DeleteAccountViewModel>& viewModel) {
    const auto email = email_();
    if (!email || email->empty()) {
        // Nothing was requested, so the countdown would only promise a code that never comes.
        Log::error("[账号注销] 没有邮箱地址，无法发送验证码");
        viewModel->stopCountdown();
        return;
    }
    call(presenter_.endModalSession);
    std::weak_ptr<DeleteAccountFlow> weak = weak_from_this();
    (void)makeAPIRequest<BaseResponse>(API::emailVerification(*email, "account_deletion"))
        .done([weak](const BaseResponse&) {
            Log::info("[账号注销] 发送邮箱验证码请求成功。");
            if (auto self = weak.lock())
                call(self->presenter_.resumeModalSession);
        })
        .catchError([weak, viewModel](const Error& error) {
            Log::error("[账号注销] 发送邮箱验证码请求报错了，err = " + error.description());
            viewModel->stopCountdown();
            auto self = weak.lock();
            if (!self)
                return;
            const APIError* api = APIError::from(error);
            if (!(api && api->code() == kCodeAlreadySent))
                self->showErrorAlert(error);
            call(self->presenter_.resumeModalSession);
        });
}

void DeleteAccountFlow::deleteAccount(const std::string& code,
                                      const std::shared_ptr<DeleteAccountViewModel>& viewModel) {
    call(presenter_.endModalSession);
    std::weak_ptr<DeleteAccountFlow> weak = weak_from_this();
    (void)makeAPIRequest<BaseResponse>(API::userDelete(code, "email"))
        .done([weak, viewModel](const BaseResponse&) {
            Log::info("[账号注销] 注销账号接口请求成功。");
            viewModel->stopCountdown();
            viewModel->isDeleting = false;
            auto self = weak.lock();
            if (!self)
                return;
            call(self->presenter_.resumeModalSession);
            if (!self->presenter_.showAlert)
                return;
            // The sign-out waits for the user to have read that the account is gone.
            auto logout = self->presenter_.logout;
            self->presenter_.showAlert(Localizable::Velkor::Account::Delete::title(),
                                       Localizable::Velkor::Account::Delete::Alert::content(), Localizable::ok(),
                                       [logout] { call(logout); });
        })
        .catchError([weak, viewModel](const Error& error) {
            Log::error("[账号注销] 注销账号接口请求失败了，err = " + error.description() + "。");
            auto self = weak.lock();
            if (self)
                self->showErrorAlert(error);
            viewModel->isDeleting = false;
            if (self)
                call(self->presenter_.resumeModalSession);
        });
}

void DeleteAccountFlow::showErrorAlert(const Error& error) {
    if (presenter_.showAlert)
        presenter_.showAlert(Localizable::Velkor::Account::Delete::title(), error.description(), Localizable::confirm(),
                             [] {});
}
