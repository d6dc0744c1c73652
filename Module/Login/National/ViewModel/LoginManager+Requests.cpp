#include "Common/Common/DeviceInfo.h"
#include "Common/Common/ProgramContext.h"
#include "Common/Common/StatisticsEvent/DataEvent.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Common/Storage/Network/BaseResponse.h"
#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Response/DeviceInitResponse.h"
#include "Common/Storage/Network/Response/LoginResponse.h"
#include "Common/Storage/UserManager.h"
#include "Module/Login/National/ViewModel/LoginManager.h"

namespace {

void event(std::string_view id, const std::optional<Error>& error = std::nullopt) {
    DataEvent(id, {}, StatisticsEvent::errorInfo(error));
}

template <class T> Promise<T> dataOf(const API& target) {
    return makeAPIRequest<DataResponse<T>>(target).map([](const DataResponse<T>& reply) { return reply.data; });
}

} // namespace

Promise<Void> LoginManager::checkDeviceId() {
    if (DeviceInfo::deviceID())
        return Promise<Void>::fulfilled(Void{});
    auto pending = Promise<Void>::pending();
    Promise<Void> promise = pending.first;
    Resolver<Void> resolver = pending.second;
    dataOf<DeviceInitResponse>(API::initDevice())
        .observe([resolver](const Promise<DeviceInitResponse>::Result& result) {
            if (result.index() == 0) {
                DeviceInfo::setDeviceID(std::get<0>(result).deviceID);
                resolver.fulfill(Void{});
                return;
            }
            const Error& error = std::get<1>(result);
            event("bind_device_fail", error);
            resolver.reject(error);
            Log::error("checkDeviceId: " + error.description());
        });
    return promise;
}

Promise<bool> LoginManager::getVerifyCode() {
    return requestCode(Channel::phone);
}

Promise<bool> LoginManager::getEmailVerifyCode() {
    return requestCode(Channel::email);
}

Promise<bool> LoginManager::login(const std::string& code) {
    return loginWithCode(Channel::phone, code);
}

Promise<bool> LoginManager::emailLogin(const std::string& code) {
    return loginWithCode(Channel::email, code);
}

Promise<bool> LoginManager::requestCode(Channel channel) {
    const bool phone = channel == Channel::phone;
    const std::optional<std::string> target = phone ? phoneNumber : email;
    if (!target)
        return Promise<bool>::rejected(LoginError::make(phone ? LoginError::phoneNumberEmpty : LoginError::emailEmpty));
    (phone ? lastPhoneNumber : lastEmail) = target;
    if (shouldPushLoginEvent) {
        event("login_event");
        shouldPushLoginEvent = false;
    }
    event("get_verify_code");

    auto pending = Promise<bool>::pending();
    Promise<bool> promise = pending.first;
    Resolver<bool> resolver = pending.second;
    const auto failed = [resolver](const Error& error) {
        event("get_verify_code_fail");
        event("login_fail", error);
        LoginManager::shared().shouldPushLoginEvent = true;
        resolver.reject(error);
    };
    checkDeviceId().observe([phone, target, resolver, failed](const Promise<Void>::Result& registered) {
        if (registered.index() == 1) {
            failed(std::get<1>(registered));
            return;
        }
        // The region as it is when the request goes out, like the number copied above.
        const API request = phone ? API::sendSms(*target, LoginManager::shared().regionCode.value(), SMSType::login)
                                  : API::sendEmailSms(*target, SMSType::login);
        makeAPIRequest<BaseResponse>(request).observe([resolver, failed](const Promise<BaseResponse>::Result& sent) {
            if (sent.index() == 1) {
                failed(std::get<1>(sent));
                return;
            }
            resolver.fulfill(true);
            event("get_verify_code_success");
        });
    });
    return promise;
}

Promise<bool> LoginManager::loginWithCode(Channel channel, const std::string& code) {
    const bool phone = channel == Channel::phone;
    const std::optional<std::string> target = phone ? phoneNumber : email;
    if (!target)
        return Promise<bool>::rejected(LoginError::make(phone ? LoginError::phoneNumberEmpty : LoginError::emailEmpty));
    const API request = phone ? API::smsLogin(*target, code, regionCode.value()) : API::emailSmsLogin(*target, code);

    auto pending = Promise<bool>::pending();
    Promise<bool> promise = pending.first;
    Resolver<bool> resolver = pending.second;
    dataOf<LoginResponse>(request).observe([phone, resolver](const Promise<LoginResponse>::Result& result) {
        auto& manager = LoginManager::shared();
        if (result.index() == 1) {
            const Error& error = std::get<1>(result);
            event("login_fail", error);
            event("verify_code_incorrect");
            manager.shouldPushLoginEvent = true;
            resolver.reject(error);
            return;
        }
        const LoginResponse& reply = std::get<0>(result);
        event("verify_code_correct");
        event("login_success");
        auto& user = UserManager::shared();
        user.userID.set(reply.userId);
        user.token.set(reply.token);
        user.nickName.set(reply.nickname);
        if (phone)
            user.phoneNumber.set(manager.maskedPhoneNumber());
        else
            user.email.set(manager.email);
        user.memberExpiredAt.set(reply.memberExpiredAt);
        if (auto program = ProgramContext::current())
            program->setCrashReportUser(reply.userId);
        if (phone)
            manager.saveHistoryPhoneNumber();
        else
            manager.saveHistoryEmail();
        manager.shouldPushLoginEvent = true;
        resolver.fulfill(true);
    });
    return promise;
}
