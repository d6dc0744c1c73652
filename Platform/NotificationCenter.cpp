#include "Platform/NotificationCenter.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "Platform/DispatchQueue.h"
#include "Platform/NotificationToken.h"

namespace {

struct Observer {
    NotificationCenter::ObserverId id;
    std::string name;
    const void* object;
    DispatchQueue* queue;
    NotificationCenter::Handler handler;
    // Cleared on removal so a delivery already queued for another thread is dropped.
    std::atomic<bool> active{true};
};

} // namespace

struct NotificationCenter::Impl {
    std::mutex mutex;
    std::vector<std::shared_ptr<Observer>> observers;
    ObserverId nextId = 1;

    void remove(ObserverId id) {
        std::lock_guard lock(mutex);
        for (auto it = observers.begin(); it != observers.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->active = false;
                observers.erase(it);
                return;
            }
        }
    }
};

NotificationCenter::NotificationCenter() : impl_(std::make_shared<Impl>()) {}
NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
    static auto* center = new NotificationCenter();
    return *center;
}

NotificationCenter& NotificationCenter::workspaceCenter() {
    static auto* center = new NotificationCenter();
    return *center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(std::string name, const void* object,
                                                               DispatchQueue* queue, Handler handler) {
    auto observer = std::make_shared<Observer>();
    observer->name = std::move(name);
    observer->object = object;
    observer->queue = queue;
    observer->handler = std::move(handler);
    std::lock_guard lock(impl_->mutex);
    observer->id = impl_->nextId++;
    impl_->observers.push_back(observer);
    return observer->id;
}

void NotificationCenter::removeObserver(ObserverId id) { impl_->remove(id); }

NotificationToken NotificationCenter::observe(std::string name, const void* object, DispatchQueue* queue,
                                              Handler handler) {
    return NotificationToken(impl_, addObserver(std::move(name), object, queue, std::move(handler)));
}

void NotificationCenter::post(const std::string& name, const void* object, std::map<std::string, std::any> userInfo) {
    post(Notification{name, object, std::move(userInfo)});
}

void NotificationCenter::post(const Notification& notification) {
    std::vector<std::shared_ptr<Observer>> matching;
    {
        std::lock_guard lock(impl_->mutex);
        for (const auto& observer : impl_->observers) {
            if (!observer->name.empty() && observer->name != notification.name)
                continue;
            if (observer->object && observer->object != notification.object)
                continue;
            matching.push_back(observer);
        }
    }
    for (const auto& observer : matching) {
        if (!observer->active)
            continue;
        if (!observer->queue || observer->queue->isCurrent()) {
            observer->handler(notification);
            continue;
        }
        observer->queue->async([observer, notification] {
            if (observer->active)
                observer->handler(notification);
        });
    }
}

NotificationToken::NotificationToken(std::shared_ptr<NotificationCenter::Impl> center,
                                     NotificationCenter::ObserverId id)
    : center_(std::move(center)), id_(id) {}

NotificationToken::NotificationToken(NotificationToken&& other) noexcept
    : center_(std::move(other.center_)), id_(other.id_) {
    other.id_ = 0;
}

NotificationToken& NotificationToken::operator=(NotificationToken&& other) noexcept {
    if (this != &other) {
        release();
        center_ = std::move(other.center_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

NotificationToken::~NotificationToken() { release(); }

void NotificationToken::release() {
    if (center_ && id_)
        center_->remove(id_);
    center_.reset();
    id_ = 0;
}
