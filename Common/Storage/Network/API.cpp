#include "Common/Storage/Network/API.h"

#include <utility>

using C = API::Case;

API API::sendSms(std::string mobile, std::string countryCode, SMSType type) {
    API api(C::sendSms);
    api.texts_ = {std::move(mobile), std::move(countryCode)};
    api.smsType_ = type;
    return api;
}

API API::sendEmailSms(std::string email, SMSType type) {
    API api(C::sendEmailSms);
    api.texts_ = {std::move(email)};
    api.smsType_ = type;
    return api;
}

API API::smsLogin(std::string mobile, std::string smsCode, std::string countryCode) {
    API api(C::smsLogin);
    api.texts_ = {std::move(mobile), std::move(smsCode), std::move(countryCode)};
    return api;
}

API API::emailSmsLogin(std::string email, std::string smsCode) {
    API api(C::emailSmsLogin);
    api.texts_ = {std::move(email), std::move(smsCode)};
    return api;
}

API API::googleSignInAuth(std::string token) {
    API api(C::googleSignInAuth);
    api.texts_ = {std::move(token)};
    return api;
}

API API::emailVerification(std::string email, std::string type) {
    API api(C::emailVerification);
    api.texts_ = {std::move(email), std::move(type)};
    return api;
}

API API::modifyDevice(std::string deviceID, std::string alias) {
    API api(C::modifyDevice);
    api.texts_ = {std::move(deviceID), std::move(alias)};
    return api;
}

API API::deviceDetail(std::string deviceID) {
    API api(C::deviceDetail);
    api.texts_ = {std::move(deviceID)};
    return api;
}

API API::deviceUnbind(std::string deviceID) {
    API api(C::deviceUnbind);
    api.texts_ = {std::move(deviceID)};
    return api;
}

API API::shareDeviceUnbind(std::string shareID) {
    API api(C::shareDeviceUnbind);
    api.texts_ = {std::move(shareID)};
    return api;
}

API API::devicereboot(std::string deviceID) {
    API api(C::devicereboot);
    api.texts_ = {std::move(deviceID)};
    return api;
}

API API::wakeOnLanReq(std::string deviceID) {
    API api(C::wakeOnLanReq);
    api.texts_ = {std::move(deviceID)};
    return api;
}

API API::wakeOnLanInfo(std::string innerIP, std::string subnetMask, std::string mac) {
    API api(C::wakeOnLanInfo);
    api.texts_ = {std::move(innerIP), std::move(subnetMask), std::move(mac)};
    return api;
}

API API::wakeOnLanMock(std::string deviceID, std::string ip) {
    API api(C::wakeOnLanMock);
    api.texts_ = {std::move(deviceID), std::move(ip)};
    return api;
}

API API::joinRoom(std::string byDeviceID, bool forceJoin) {
    API api(C::joinRoom);
    api.texts_ = {std::move(byDeviceID)};
    api.flag_ = forceJoin;
    return api;
}

API API::disconnectAll(std::string byDeviceID) {
    API api(C::disconnectAll);
    api.texts_ = {std::move(byDeviceID)};
    return api;
}

API API::disconnectOne(std::string byDeviceID, std::string clientID) {
    API api(C::disconnectOne);
    api.texts_ = {std::move(byDeviceID), std::move(clientID)};
    return api;
}

API API::joinShareRoomByConnectID(std::string connectID, std::string code) {
    API api(C::joinShareRoomByConnectID);
    api.texts_ = {std::move(connectID), std::move(code)};
    return api;
}

API API::joinShareRoomByShareID(std::string shareID) {
    API api(C::joinShareRoomByShareID);
    api.texts_ = {std::move(shareID)};
    return api;
}

API API::refetchToken(std::string token) {
    API api(C::refetchToken);
    api.texts_ = {std::move(token)};
    return api;
}

API API::roomUploadLog(std::string collectId) {
    API api(C::roomUploadLog);
    api.texts_ = {std::move(collectId)};
    return api;
}

API API::userDelete(std::string code, std::string type) {
    API api(C::userDelete);
    api.texts_ = {std::move(code), std::move(type)};
    return api;
}

API API::configure(ConfigType type) {
    API api(C::configure);
    api.types_ = {type};
    return api;
}

API API::configures(std::vector<ConfigType> types) {
    API api(C::configures);
    api.types_ = std::move(types);
    return api;
}

API API::fileDownLoad(std::string url, std::string fileName) {
    API api(C::fileDownLoad);
    api.texts_ = {std::move(url), std::move(fileName)};
    return api;
}

API API::getDeviceAppList(std::string deviceID) {
    API api(C::getDeviceAppList);
    api.texts_ = {std::move(deviceID)};
    return api;
}

API API::onPinDeviceApp(std::string deviceID, std::string dappID, std::optional<std::string> replaceDappID) {
    API api(C::onPinDeviceApp);
    api.texts_ = {std::move(deviceID), std::move(dappID)};
    api.optional_ = std::move(replaceDappID);
    return api;
}

API API::unPinDeviceApp(std::string deviceID, std::string dappID, std::optional<std::string> replaceDappID) {
    API api(C::unPinDeviceApp);
    api.texts_ = {std::move(deviceID), std::move(dappID)};
    api.optional_ = std::move(replaceDappID);
    return api;
}

API API::actionForDeviceApp(std::string deviceID, std::string dappID, std::int64_t appAction, std::string extraInfo) {
    API api(C::actionForDeviceApp);
    api.texts_ = {std::move(deviceID), std::move(dappID), std::move(extraInfo)};
    api.number_ = appAction;
    return api;
}

API API::batchPinApp(std::string deviceID, std::vector<std::string> appIDs) {
    API api(C::batchPinApp);
    api.texts_ = {std::move(deviceID)};
    api.list_ = std::move(appIDs);
    return api;
}

API API::getAllPinApp(std::string deviceID) {
    API api(C::getAllPinApp);
    api.texts_ = {std::move(deviceID)};
    return api;
}

API API::triggerUpdate(std::string deviceID, std::int64_t type, std::string scene, std::string extra) {
    API api(C::triggerUpdate);
    api.texts_ = {std::move(deviceID), std::move(scene), std::move(extra)};
    api.number_ = type;
    return api;
}

API API::popInfos(std::optional<std::string> sourceVersion) {
    API api(C::popInfos);
    api.optional_ = std::move(sourceVersion);
    return api;
}

API API::fetch() {
    return API(C::fetch);
}
API API::fetchForce() {
    return API(C::fetchForce);
}
API API::feedbackConfigure() {
    return API(C::feedbackConfigure);
}
API API::initDevice() {
    return API(C::initDevice);
}
API API::getDeviceList() {
    return API(C::getDeviceList);
}
API API::getMyDeviceList() {
    return API(C::getMyDeviceList);
}
API API::createRoom() {
    return API(C::createRoom);
}
API API::getUserInfo() {
    return API(C::getUserInfo);
}
API API::logout() {
    return API(C::logout);
}
API API::morvith() {
    return API(C::morvith);
}
API API::keyMapping() {
    return API(C::keyMapping);
}
API API::getDravinLogConfig() {
    return API(C::getDravinLogConfig);
}
API API::fetchVersionInfo() {
    return API(C::fetchVersionInfo);
}
API API::getUnreadMessage() {
    return API(C::getUnreadMessage);
}
API API::getWebLoginTicket() {
    return API(C::getWebLoginTicket);
}

HTTPMethod API::method() const {
    switch (case_) {
    case C::modifyDevice:
    case C::onPinDeviceApp:
        return HTTPMethod::put;
    case C::userDelete:
    case C::unPinDeviceApp:
        return HTTPMethod::delete_;
    case C::deviceDetail:
    case C::configure:
    case C::fileDownLoad:
    case C::getDeviceAppList:
    case C::getAllPinApp:
    case C::popInfos:
    case C::fetch:
    case C::fetchForce:
    case C::feedbackConfigure:
    case C::getDeviceList:
    case C::getMyDeviceList:
    case C::getUserInfo:
    case C::morvith:
    case C::keyMapping:
    case C::getDravinLogConfig:
    case C::fetchVersionInfo:
    case C::getUnreadMessage:
    case C::getWebLoginTicket:
        return HTTPMethod::get;
    default:
        return HTTPMethod::post;
    }
}

Error APIRequestError::make(Code code, std::string_view detail) {
    std::string description = code == invalidPathArgument ? "A path argument is not a valid path segment."
                                                          : "Downloads are not supported by the request layer.";
    if (!detail.empty()) {
        description += " (";
        description += detail;
        description += ")";
    }
    return Error(std::string(domain), code, std::move(description));
}
