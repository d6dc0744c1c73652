#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class DispatchQueue;

// A notification another program of the same user sent to this one.
struct DistributedNotification {
    std::string name;
    // The user information as a JSON object text; nothing when the sender gave none.
    std::optional<std::string> userInfoJSON;
    // The program that sent it, as the system reports the peer; nothing when it cannot be told.
    std::optional<std::filesystem::path> senderExecutable;
};

// Notifications between the programs of one user.
class DistributedNotificationCenter {
public:
    using Handler = std::function<void(const DistributedNotification&)>;

    // Ends its observation when destroyed.
    class Observation {
    public:
        virtual ~Observation() = default;
    };

    virtual ~DistributedNotificationCenter() = default;

    // Delivers every notification of the name on the queue (the main queue when none is named).
    [[nodiscard]] virtual std::unique_ptr<Observation> addObserver(const std::string& name, DispatchQueue* queue,
                                                                   Handler handler) = 0;
    // False when no program listens.
    virtual bool post(const std::string& name, const std::optional<std::string>& userInfoJSON) = 0;
};
