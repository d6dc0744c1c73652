#include "Common/Common/DeviceInfo.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/ReflectParameters.h"

using C = API::Case;

namespace {

APITask plain() {
    return {};
}

APITask parameters(HTTPMethod method, JsonValue::Object map) {
    APITask task;
    task.kind = APITask::Kind::parameters;
    task.parameters = std::move(map);
    task.placement = method == HTTPMethod::get || method == HTTPMethod::delete_ ? APITask::Placement::urlQuery
                                                                                : APITask::Placement::jsonBody;
    return task;
}

JsonValue::Array texts(const std::vector<std::string>& values) {
    JsonValue::Array array;
    for (const auto& value : values)
        array.emplace_back(value);
    return array;
}

} // namespace

APITask API::task() const {
    const HTTPMethod how = method();
    auto text = [&](size_t index) { return JsonValue(texts_.at(index)); };
    // The replacement counts only when it is there and not empty.
    const bool replaces = optional_ && !optional_->empty();

    switch (case_) {
    case C::sendSms:
        return parameters(
            how,
            {{"mobile", text(0)}, {"country_code", text(1)}, {"type", JsonValue(std::string(rawValue(smsType_)))}});
    case C::sendEmailSms:
        return parameters(how, {{"address", text(0)}, {"type", JsonValue(std::string(rawValue(smsType_)))}});
    case C::smsLogin:
        return parameters(how, {{"mobile", text(0)}, {"code", text(1)}, {"country_code", text(2)}});
    case C::emailSmsLogin:
        return parameters(how, {{"address", text(0)}, {"code", text(1)}});
    case C::googleSignInAuth:
        return parameters(how, {{"id_token", text(0)}});
    case C::emailVerification:
        return parameters(how, {{"address", text(0)}, {"type", text(1)}});
    case C::modifyDevice:
        return parameters(how, {{"alias", text(1)}});
    case C::wakeOnLanInfo:
        return parameters(how, {{"inner_ip", text(0)}, {"subnet_mask", text(1)}, {"mac", text(2)}});
    case C::wakeOnLanMock:
        return parameters(how, {{"ip", text(1)}});
    case C::joinRoom:
        return parameters(how, {{"force_join", JsonValue(flag_)}});
    case C::disconnectAll:
        return parameters(how, {{"device_id", text(0)}});
    case C::disconnectOne:
        return parameters(how, {{"device_id", text(0)}, {"client_id", text(1)}});
    case C::joinShareRoomByConnectID:
        return parameters(how, {{"connect_id", text(0)}, {"connect_code", text(1)}});
    case C::refetchToken:
        return parameters(how, {{"token", text(0)}});
    case C::roomUploadLog:
        if (texts_.at(0).empty())
            return parameters(how, {});
        return parameters(how, {{"collect_id", text(0)}});
    case C::userDelete:
        return parameters(how, {{"code", text(0)}, {"verify_code_type", text(1)}});
    case C::configures: {
        JsonValue::Array names;
        for (auto type : types_)
            names.emplace_back(std::string(rawValue(type)));
        return parameters(how, {{"configure_ids", JsonValue(std::move(names))}});
    }
    case C::fileDownLoad: {
        APITask task;
        task.kind = APITask::Kind::download;
        task.fileName = texts_.at(1);
        return task;
    }
    case C::onPinDeviceApp:
    case C::unPinDeviceApp:
        if (!replaces)
            return parameters(how, {});
        return parameters(how, {{"replace_dapp_id", JsonValue(*optional_)}});
    case C::actionForDeviceApp:
        return parameters(how, {{"app_action", JsonValue(number_)}, {"extra_info", text(2)}});
    case C::batchPinApp:
        return parameters(how, {{"device_id", text(0)}, {"dapp_ids", JsonValue(texts(list_))}});
    case C::triggerUpdate:
        return parameters(how, {{"type", JsonValue(number_)}, {"scene", text(1)}, {"extra", text(2)}});
    case C::popInfos:
        if (!optional_)
            return parameters(how, {});
        return parameters(how, {{"source_version", JsonValue(*optional_)}});
    case C::fetchVersionInfo:
        return parameters(how, {});
    case C::initDevice:
        return parameters(how, reflectParameters(DeviceInfo::current()));
    case C::deviceDetail:
    case C::deviceUnbind:
    case C::shareDeviceUnbind:
    case C::devicereboot:
    case C::wakeOnLanReq:
    case C::joinShareRoomByShareID:
    case C::configure:
    case C::getDeviceAppList:
    case C::getAllPinApp:
    case C::fetch:
    case C::fetchForce:
    case C::feedbackConfigure:
    case C::getDeviceList:
    case C::getMyDeviceList:
    case C::createRoom:
    case C::getUserInfo:
    case C::logout:
    case C::morvith:
    case C::keyMapping:
    case C::getDravinLogConfig:
    case C::getUnreadMessage:
    case C::getWebLoginTicket:
        return plain();
    }
    return plain();
}
