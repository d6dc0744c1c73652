#pragma once

#include "Common/Storage/Network/APITask.h"
#include "Common/Storage/Network/ConfigType.h"
#include "Common/Storage/Network/HTTPMethod.h"
#include "Common/Storage/Network/SMSType.h"
#include "Platform/Error.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Everything a header map is made of, gathered from the application, the device, the user record and the clock.
struct APIHeaderSources {
    std::string versionName;
    std::string versionCode;
    std::string bundleIdentifier;
    std::string channel;
    // "English", "简体中文", or anything else (such as "notSet") for the locale's language.
    std::string selectedLanguage;
    std::optional<std::string> localeLanguage;
    std::optional<std::string> localeRegion;
    std::optional<std::string> machineUUID;
    double now = 0;
    std::optional<std::string> token;
    std::optional<std::string> userID;
    std::optional<std::string> deviceID;
    bool isOversea = false;
};

// The table of the service's operations. A value names one operation with its arguments; the request layer learns
// from it the address, path, method, parameters and headers of the request.
class API final {
public:
    enum class Case {
        sendSms,
        sendEmailSms,
        smsLogin,
        emailSmsLogin,
        googleSignInAuth,
        emailVerification,
        modifyDevice,
        deviceDetail,
        deviceUnbind,
        shareDeviceUnbind,
        devicereboot,
        wakeOnLanReq,
        wakeOnLanInfo,
        wakeOnLanMock,
        joinRoom,
        disconnectAll,
        disconnectOne,
        joinShareRoomByConnectID,
        joinShareRoomByShareID,
        refetchToken,
        roomUploadLog,
        userDelete,
        configure,
        configures,
        fileDownLoad,
        getDeviceAppList,
        onPinDeviceApp,
        unPinDeviceApp,
        actionForDeviceApp,
        batchPinApp,
        getAllPinApp,
        triggerUpdate,
        popInfos,
        fetch,
        fetchForce,
        feedbackConfigure,
        initDevice,
        getDeviceList,
        getMyDeviceList,
        createRoom,
        getUserInfo,
        logout,
        morvith,
        keyMapping,
        getDravinLogConfig,
        fetchVersionInfo,
        getUnreadMessage,
        getWebLoginTicket,
    };
    static constexpr int kCaseCount = 48;

    static API sendSms(std::string mobile, std::string countryCode, SMSType type);
    static API sendEmailSms(std::string email, SMSType type);
    static API smsLogin(std::string mobile, std::string smsCode, std::string countryCode);
    static API emailSmsLogin(std::string email, std::string smsCode);
    static API googleSignInAuth(std::string token);
    static API emailVerification(std::string email, std::string type);
    static API modifyDevice(std::string deviceID, std::string alias);
    static API deviceDetail(std::string deviceID);
    static API deviceUnbind(std::string deviceID);
    static API shareDeviceUnbind(std::string shareID);
    static API devicereboot(std::string deviceID);
    static API wakeOnLanReq(std::string deviceID);
    static API wakeOnLanInfo(std::string innerIP, std::string subnetMask, std::string mac);
    static API wakeOnLanMock(std::string deviceID, std::string ip);
    static API joinRoom(std::string byDeviceID, bool forceJoin);
    static API disconnectAll(std::string byDeviceID);
    static API disconnectOne(std::string byDeviceID, std::string clientID);
    static API joinShareRoomByConnectID(std::string connectID, std::string code);
    static API joinShareRoomByShareID(std::string shareID);
    static API refetchToken(std::string token);
    static API roomUploadLog(std::string collectId);
    static API userDelete(std::string code, std::string type);
    static API configure(ConfigType type);
    static API configures(std::vector<ConfigType> types);
    static API fileDownLoad(std::string url, std::string fileName);
    static API getDeviceAppList(std::string deviceID);
    static API onPinDeviceApp(std::string deviceID, std::string dappID,
                              std::optional<std::string> replaceDappID = std::nullopt);
    static API unPinDeviceApp(std::string deviceID, std::string dappID,
                              std::optional<std::string> replaceDappID = std::nullopt);
    static API actionForDeviceApp(std::string deviceID, std::string dappID, std::int64_t appAction,
                                  std::string extraInfo);
    static API batchPinApp(std::string deviceID, std::vector<std::string> appIDs);
    static API getAllPinApp(std::string deviceID);
    static API triggerUpdate(std::string deviceID, std::int64_t type, std::string scene, std::string extra);
    static API popInfos(std::optional<std::string> sourceVersion = std::nullopt);
    static API fetch();
    static API fetchForce();
    static API feedbackConfigure();
    static API initDevice();
    static API getDeviceList();
    static API getMyDeviceList();
    static API createRoom();
    static API getUserInfo();
    static API logout();
    static API morvith();
    static API keyMapping();
    static API getDravinLogConfig();
    static API fetchVersionInfo();
    static API getUnreadMessage();
    static API getWebLoginTicket();

    [[nodiscard]] Case kind() const { return case_; }

    // The IPv4-only address for wakeOnLanInfo, the url argument for fileDownLoad, the main address otherwise.
    [[nodiscard]] std::string baseURL() const;
    // The path as sent: each path argument percent-encoded as one segment.
    [[nodiscard]] std::string path() const;
    [[nodiscard]] HTTPMethod method() const;
    [[nodiscard]] APITask task() const;
    // A path argument that cannot stand as one segment (empty, "." or "..") would aim the request elsewhere: such
    // a request is refused before it is sent. Nothing when the request may go.
    [[nodiscard]] std::optional<Error> validate() const;
    // A window is held until the answer comes: the update check that decides the first window.
    [[nodiscard]] bool holdsWindow() const { return case_ == Case::fetchForce; }

    // The common headers, read anew at every call.
    [[nodiscard]] static std::map<std::string, std::string> headers();
    [[nodiscard]] static APIHeaderSources currentHeaderSources();
    [[nodiscard]] static std::map<std::string, std::string> makeHeaders(const APIHeaderSources& sources);

private:
    explicit API(Case kind) : case_(kind) {}

    // The path pattern ("{}" per argument) and the arguments that fill it.
    [[nodiscard]] std::string pathPattern() const;
    [[nodiscard]] std::vector<std::string> pathArguments() const;

    Case case_;
    std::vector<std::string> texts_;
    std::vector<std::string> list_;
    std::vector<ConfigType> types_;
    std::optional<std::string> optional_;
    std::int64_t number_ = 0;
    bool flag_ = false;
    SMSType smsType_ = SMSType::login;
};

// Local failures of the request layer, found before anything is sent.
namespace APIRequestError {
inline constexpr std::string_view domain = "APIRequestError";
enum Code : int {
    invalidPathArgument = 1,
    // The request layer does not save replies as files.
    downloadNotSupported = 2,
};
[[nodiscard]] Error make(Code code, std::string_view detail = {});
} // namespace APIRequestError
