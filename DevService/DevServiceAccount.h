#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The one account DevService serves, kept in memory and optionally mirrored to a JSON file. Field names follow the
// service's wire names so the state file reads like the replies.
struct DevServiceUser {
    std::string userId;
    std::string nickname;
    std::string email;
    std::string familyName;
    std::string givenName;
    int64_t memberExpiredAt = 0;
    std::string mobile;
    std::string countryCode;
};

struct DevServiceParticipant {
    std::string clientId;
    std::string deviceId;
    std::string alias;
    int platform = 4;
    std::optional<int> userJoinType;
    int64_t controlledTime = 0;
    // A session's participant: the session it stands for, and when it started (seconds since 1970); such
    // participants end with their session and are not kept in the state file.
    std::string session;
    int64_t startedAt = 0;
};

struct DevServiceApp {
    std::string dappId;
    std::string appId;
    int64_t appType = 0;
    std::string name;
    std::string iconUrl;
    std::string coverUrl;
    // Nothing: the service names no program to start.
    std::optional<std::string> targetPath;
    int64_t appStatus = 0;
    std::optional<int64_t> pinedAt;
    std::optional<int64_t> lastLaunchedAt;
};

struct DevServiceDevice {
    std::string deviceId;
    std::string alias;
    std::string status = "DISCONNECTED";
    int platform = 1;
    std::string wallpaperUrl;
    std::string versionName;
    std::optional<bool> supportWol;
    std::vector<DevServiceParticipant> participants;
    std::vector<std::vector<std::string>> details;
    std::vector<DevServiceApp> apps;
    // Device code of remote assistance.
    std::string connectId;
    std::string connectCode;
    // The LAN address the device last reported for wake-on-LAN ("inner_ip", "subnet_mask", "mac"); what a
    // "wake_on_lan" push carries for it.
    std::map<std::string, std::string> network;
};

struct DevServiceShare {
    std::string shareId;
    std::string deviceName;
    std::string status = "DISCONNECTED";
    std::string deviceId;
};

struct DevServiceRelease {
    std::string url;
    std::string md5;
    std::string versionName;
    int64_t versionCode = 0;
    std::vector<std::string> changeLogs;
    // Withdrawn once an update check has been answered with it, and never written to the state file: the program
    // it installs asks again after its start and must hear that it is the latest.
    bool offeredOnce = false;
};

struct DevServicePopup {
    bool enable = true;
    std::string title;
    std::string description;
    std::string btnText;
    std::string introLink;
    std::string imgUrl;
};

struct DevServiceAccount {
    DevServiceUser user;
    std::vector<std::string> tokens;
    std::string verificationCode = "123456";
    std::vector<DevServiceDevice> devices;
    std::vector<DevServiceShare> shares;
    std::map<std::string, uint32_t> unread;
    std::optional<DevServiceRelease> release;
    std::vector<DevServicePopup> popups;
    bool fileTransferEnabled = true;
    // Daily report limits by event id and by page name (-1: unlimited).
    std::map<std::string, int64_t> eventReportLimit;
    std::map<std::string, int64_t> appViewscreenLimit;
    // Where rooms are served; the engine stand-in's broker sets it when it runs.
    std::string signalingServer = "127.0.0.1:18600";
    // Room tokens handed out, so a refetch can be checked.
    std::vector<std::string> roomTokens;
    // The rooms of the signed-in home windows (their computers' ids); changes to the devices are pushed there.
    // Not kept in the state file: rooms end with the broker.
    std::set<std::string> homeRooms;
    // Who asked for each room token (client, computer, name), so that a session on it names its participant.
    // Not kept in the state file.
    std::map<std::string, DevServiceParticipant> roomHolders;
    // The last network facts this Mac reported for wake-on-LAN.
    std::map<std::string, std::string> wakeOnLanInfo;

    // A demo user with devices of every platform, shares and pinned applications.
    [[nodiscard]] static DevServiceAccount demo();

    [[nodiscard]] std::string toJSON() const;
    // Nothing when the text is not a state file of this form.
    [[nodiscard]] static std::optional<DevServiceAccount> fromJSON(const std::string& text);

    [[nodiscard]] bool hasToken(const std::string& token) const;
    [[nodiscard]] DevServiceDevice* device(const std::string& deviceId);
    [[nodiscard]] DevServiceShare* share(const std::string& shareId);
};
