#pragma once

#include "Platform/DistributedNotifications.h"
#include "Platform/linux/LocalMessageServer.h"

#include <map>
#include <memory>

// Notifications between the user's programs over a local socket in the runtime folder. The listening program
// learns the sender's executable from the socket's peer credentials; a notification is one JSON line.
class LinuxDistributedNotificationCenter final : public DistributedNotificationCenter {
public:
    // The socket the program with this name listens at.
    [[nodiscard]] static QString socketPath(const QString& programName);

    // Listens at the path (empty: posting only).
    explicit LinuxDistributedNotificationCenter(const QString& listenPath, const QString& postPath);
    ~LinuxDistributedNotificationCenter() override;

    std::unique_ptr<Observation> addObserver(const std::string& name, DispatchQueue* queue, Handler handler) override;
    bool post(const std::string& name, const std::optional<std::string>& userInfoJSON) override;

    // A line as sent: {"name": …, "userInfo": …}; nothing when it is not one.
    [[nodiscard]] static std::optional<DistributedNotification> decode(const QByteArray& line);
    [[nodiscard]] static QByteArray encode(const std::string& name, const std::optional<std::string>& userInfoJSON);

private:
    struct Observers;
    void deliver(const DistributedNotification& notification);

    std::shared_ptr<Observers> observers_;
    std::unique_ptr<LocalMessageServer> server_;
    QString postPath_;
};
