#include "Platform/linux/DistributedNotifications_linux.h"

#include "Platform/DispatchQueue.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <mutex>

struct LinuxDistributedNotificationCenter::Observers {
    struct Entry {
        std::string name;
        DispatchQueue* queue;
        Handler handler;
    };
    std::mutex mutex;
    std::map<int, Entry> entries;
    int next = 1;
};

namespace {

class Token final : public DistributedNotificationCenter::Observation {
public:
    Token(std::weak_ptr<void> observers, std::function<void()> end)
        : observers_(std::move(observers)), end_(std::move(end)) {}
    ~Token() override {
        if (!observers_.expired())
            end_();
    }

private:
    std::weak_ptr<void> observers_;
    std::function<void()> end_;
};

} // namespace

QString LinuxDistributedNotificationCenter::socketPath(const QString& programName) {
    const auto folder = LocalMessageServer::runtimeFolder();
    return folder ? QString::fromStdString((*folder / (programName.toStdString() + ".notifications")).string())
                  : QString();
}

LinuxDistributedNotificationCenter::LinuxDistributedNotificationCenter(const QString& listenPath,
                                                                       const QString& postPath)
    : observers_(std::make_shared<Observers>()), postPath_(postPath) {
    if (listenPath.isEmpty())
        return;
    server_ = std::make_unique<LocalMessageServer>();
    server_->setHandler([this](const LocalMessageServer::Message& message) {
        auto notification = decode(message.line);
        if (!notification)
            return;
        notification->senderExecutable = message.senderExecutable;
        deliver(*notification);
    });
    server_->listen(listenPath);
}

LinuxDistributedNotificationCenter::~LinuxDistributedNotificationCenter() = default;

std::unique_ptr<DistributedNotificationCenter::Observation>
LinuxDistributedNotificationCenter::addObserver(const std::string& name, DispatchQueue* queue, Handler handler) {
    int id = 0;
    {
        std::lock_guard lock(observers_->mutex);
        id = observers_->next++;
        observers_->entries[id] = {name, queue ? queue : &DispatchQueue::main(), std::move(handler)};
    }
    std::weak_ptr<Observers> weak = observers_;
    return std::make_unique<Token>(observers_, [weak, id] {
        if (auto observers = weak.lock()) {
            std::lock_guard lock(observers->mutex);
            observers->entries.erase(id);
        }
    });
}

void LinuxDistributedNotificationCenter::deliver(const DistributedNotification& notification) {
    std::lock_guard lock(observers_->mutex);
    for (const auto& [id, entry] : observers_->entries) {
        if (entry.name == notification.name)
            entry.queue->async([handler = entry.handler, notification] { handler(notification); });
    }
}

bool LinuxDistributedNotificationCenter::post(const std::string& name, const std::optional<std::string>& userInfoJSON) {
    return !postPath_.isEmpty() && LocalMessageServer::send(postPath_, encode(name, userInfoJSON));
}

QByteArray LinuxDistributedNotificationCenter::encode(const std::string& name,
                                                      const std::optional<std::string>& userInfoJSON) {
    QJsonObject object;
    object.insert("name", QString::fromStdString(name));
    if (userInfoJSON) {
        const auto info = QJsonDocument::fromJson(QByteArray::fromStdString(*userInfoJSON));
        if (info.isObject())
            object.insert("userInfo", info.object());
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<DistributedNotification> LinuxDistributedNotificationCenter::decode(const QByteArray& line) {
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const auto object = document.object();
    if (!object.value("name").isString())
        return std::nullopt;
    DistributedNotification notification;
    notification.name = object.value("name").toString().toStdString();
    if (object.value("userInfo").isObject())
        notification.userInfoJSON =
            QJsonDocument(object.value("userInfo").toObject()).toJson(QJsonDocument::Compact).toStdString();
    return notification;
}
