#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/Environment.h"
#include "Common/Storage/Network/PercentEncoding.h"

using C = API::Case;

std::string API::baseURL() const {
    switch (case_) {
    case C::wakeOnLanInfo:
        return Environment::ipv4BaseURL();
    case C::fileDownLoad:
        return texts_.at(0);
    default:
        return Environment::baseURL();
    }
}

std::string API::pathPattern() const {
    switch (case_) {
    case C::sendSms:
        return "/api/v1/security/mobile/code";
    case C::sendEmailSms:
    case C::emailVerification:
        return "/api/v1/security/email/verification/code";
    case C::smsLogin:
        return "/api/v1/login/by_mobile";
    case C::emailSmsLogin:
        return "/api/v1/login/by_email";
    case C::googleSignInAuth:
        return "/api/v1/login/by_google_auth";
    case C::modifyDevice:
        return "/api/v1/device/{}";
    case C::deviceDetail:
        return "/api/v1/device/{}/detail";
    case C::deviceUnbind:
        return "/api/v1/device/{}/unbind";
    case C::shareDeviceUnbind:
        return "/api/v1/device/share/{}/unbind";
    case C::devicereboot:
        return "/api/v1/device/{}/reboot";
    case C::wakeOnLanReq:
        return "/api/v1/device/{}/wake_on_lan/req";
    case C::wakeOnLanInfo:
        return "/api/v1/device/wake_on_lan/info";
    case C::wakeOnLanMock:
        return "/api/v1/device/mock/{}/wake_on_lan/info";
    case C::joinRoom:
        return "/api/v1/room/join/by_device/{}";
    case C::disconnectAll:
        return "/api/v1/room/clear/by_device/{}";
    case C::disconnectOne:
        return "/api/v1/room/clear/{}/{}";
    case C::joinShareRoomByConnectID:
        return "/api/v1/room/join/share/by_code";
    case C::joinShareRoomByShareID:
        return "/api/v1/room/join/share/{}";
    case C::refetchToken:
        return "/api/v1/room/join/refetch";
    case C::roomUploadLog:
        return "/api/v1/room/notify/user_device/upload_log";
    case C::userDelete:
        return "/api/v1/user/";
    case C::configure:
        return "/api/v1/tool/configure/{}";
    case C::configures:
        return "/api/v1/tool/configures";
    case C::fileDownLoad:
        return "";
    case C::getDeviceAppList:
        return "/api/v1/app/list/of/device/{}";
    case C::onPinDeviceApp:
    case C::unPinDeviceApp:
        return "/api/v1/app/{}/of/device/{}/pin";
    case C::actionForDeviceApp:
        return "/api/v1/app/{}/of/device/{}/action";
    case C::batchPinApp:
    case C::getAllPinApp:
        return "/api/v1/app/pin/of/device/{}";
    case C::triggerUpdate:
        return "/api/v1/release/trigger/{}/update";
    case C::popInfos:
        return "/api/v1/release/fetch/popups/info";
    case C::fetch:
        return "/api/v1/release/fetch/download";
    case C::fetchForce:
        return "/api/v1/release/fetch/update/force";
    case C::feedbackConfigure:
        return "/api/v1/tool/feedback_3rd/configure";
    case C::initDevice:
        return "/api/v1/device/macos/init";
    case C::getDeviceList:
        return "/api/v1/device/list";
    case C::getMyDeviceList:
        return "/api/v1/device/groups/of/my";
    case C::createRoom:
        return "/api/v1/room/create";
    case C::getUserInfo:
        return "/api/v1/user/info";
    case C::logout:
        return "/api/v1/user/logout";
    case C::morvith:
        return "/api/v1/event/report/batch";
    case C::keyMapping:
        return "/api/v1/tool/keymapping/list";
    case C::getDravinLogConfig:
        return "/api/v1/tool/dv/token/of/log/archive";
    case C::fetchVersionInfo:
        return "/api/v1/release/fetch/version/info";
    case C::getUnreadMessage:
        return "/api/v1/message/summary";
    case C::getWebLoginTicket:
        return "/api/v1/user/ticket/for/wvlogin";
    }
    return "";
}

std::vector<std::string> API::pathArguments() const {
    switch (case_) {
    case C::modifyDevice:
    case C::deviceDetail:
    case C::deviceUnbind:
    case C::shareDeviceUnbind:
    case C::devicereboot:
    case C::wakeOnLanReq:
    case C::wakeOnLanMock:
    case C::joinRoom:
    case C::disconnectAll:
    case C::joinShareRoomByShareID:
    case C::getDeviceAppList:
    case C::batchPinApp:
    case C::getAllPinApp:
    case C::triggerUpdate:
        return {texts_.at(0)};
    case C::disconnectOne:
        return {texts_.at(0), texts_.at(1)};
    case C::onPinDeviceApp:
    case C::unPinDeviceApp:
    case C::actionForDeviceApp:
        // The application comes first in these paths, the device second.
        return {texts_.at(1), texts_.at(0)};
    case C::configure:
        return {std::string(rawValue(types_.at(0)))};
    default:
        return {};
    }
}

std::string API::path() const {
    const std::string pattern = pathPattern();
    const auto arguments = pathArguments();
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 2, "{}") == 0 && next < arguments.size()) {
            out += PercentEncoding::encode(arguments[next++]);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::optional<Error> API::validate() const {
    for (const auto& argument : pathArguments()) {
        if (argument.empty() || argument == "." || argument == "..")
            return APIRequestError::make(APIRequestError::invalidPathArgument, "\"" + argument + "\"");
    }
    return std::nullopt;
}
