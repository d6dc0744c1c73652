#pragma once

#include "DevService/DevServiceAccount.h"
#include "DevService/DevServiceIdentity.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

// A fault DevService applies to the requests it matches, before answering.
struct DevServiceFault {
    enum class Kind {
        // Waits the seconds (real time), or until released or stopped, then answers normally.
        delay,
        // Closes the connection after the status line and headers, before the body.
        drop,
        // Answers normally but with status 500.
        serverError,
        // Status 502 with an HTML page.
        notJSON,
        // The given status and body in place of the real answer.
        reply,
        // A request on a connection that was open when the fault was added waits as with delay: the network took
        // that connection, and its end never reached the client. A connection made later is answered.
        lostConnections,
    };
    Kind kind = Kind::delay;
    // Exact request path as sent (without the query); empty matches every request.
    std::string path;
    double seconds = 0;
    int status = 200;
    std::string body;
    // Requests it still applies to; -1 until cleared.
    int times = -1;
    // lostConnections: the connections it holds (by remote address and port), filled in by addFault.
    std::set<std::string> connections;
};

// A request as DevService received it. Header names are lower-case.
struct DevServiceRecordedRequest {
    std::string method;
    std::string path;
    std::string query;
    std::map<std::string, std::string> headers;
    std::string body;
    std::string remote;
};

// State shared by the server threads and the hook.
struct DevServiceCore {
    mutable std::mutex mutex;
    std::condition_variable released;
    uint64_t releaseGeneration = 0;
    bool stopping = false;
    DevServiceAccount account;
    std::filesystem::path stateFile;
    std::vector<DevServiceFault> faults;
    std::deque<DevServiceRecordedRequest> requests;
    std::set<std::string> remotes;
    size_t heldNow = 0;
    // Release packages by name, served under /downloads/ (ReleasePackageEndpoints).
    std::map<std::string, std::shared_ptr<const std::string>> packages;
    // A package download sends this many bytes, then waits until releaseDelayed() or stop.
    std::optional<size_t> packageHoldAfter;
    // The identity provider of the Google sign-in; its key is made with the core.
    std::shared_ptr<DevServiceIdentity> identity = std::make_shared<DevServiceIdentity>();
    // The broker's order number of the last start or end applied to each session (DevServiceSessions): a report
    // older than that one arrived late and is dropped.
    std::map<std::string, uint64_t> sessionOrders;
};

// What tests use to look into DevService and to change it while it runs. Every call is thread-safe.
class DevServiceHook final {
public:
    explicit DevServiceHook(std::shared_ptr<DevServiceCore> core) : core_(std::move(core)) {}

    void addFault(DevServiceFault fault);
    void clearFaults();
    // Lets every request waiting in a delay answer now.
    void releaseDelayed();
    // Requests waiting in a delay right now.
    [[nodiscard]] size_t heldRequests() const;

    void updateAccount(const std::function<void(DevServiceAccount&)>& change);
    [[nodiscard]] DevServiceAccount account() const;
    // The message centre's unread count in the summary reply ("no_read_num"); nothing leaves the member out.
    void setUnreadCount(std::optional<uint32_t> count);
    // Adds `count` generated devices to the account: computers, phones and TVs in turn, every other one online.
    void fillDevices(size_t count);
    // Sets a device's status ("CONNECTED", "DISCONNECTED") and tells the open home windows, as a device coming
    // online or going away would. False when the account has no such device.
    bool setDeviceStatus(const std::string& deviceId, const std::string& status);
    // A token the service no longer accepts: its next use answers 1120.
    void revokeToken(const std::string& token);

    [[nodiscard]] std::vector<DevServiceRecordedRequest> requests() const;
    void clearRequests();
    // Distinct client connections seen since start (by remote address and port).
    [[nodiscard]] size_t connectionCount() const;

    // Serves the bytes at /downloads/<name>.
    void setPackage(const std::string& name, std::string bytes);
    // Downloads of packages stop after the bytes until releaseDelayed(); nothing sends them whole again.
    void holdPackagesAfter(std::optional<size_t> bytes);
    // The Google sign-in's identity provider: deny the next authorizations, mint ID tokens.
    [[nodiscard]] DevServiceIdentity& identity() { return *core_->identity; }

private:
    std::shared_ptr<DevServiceCore> core_;
};
