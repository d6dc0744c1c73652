#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class DispatchQueue;
class NotificationToken;

struct Notification {
    std::string name;
    // Identity of the posting object (a window, a controller); never dereferenced by the centre.
    const void* object = nullptr;
    std::map<std::string, std::any> userInfo;

    template <class T>
    [[nodiscard]] const T* info(const std::string& key) const {
        auto it = userInfo.find(key);
        return it == userInfo.end() ? nullptr : std::any_cast<T>(&it->second);
    }
};

// Named broadcasts between parts of the program that hold no references to each other. Posting is synchronous on
// the posting thread; an observer registered with a queue gets the notification on that queue instead.
class NotificationCenter final {
public:
    using Handler = std::function<void(const Notification&)>;
    using ObserverId = uint64_t;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();
    static NotificationCenter& workspaceCenter();

    // An empty name observes every name; a null object observes every poster.
    [[nodiscard]] ObserverId addObserver(std::string name, const void* object, DispatchQueue* queue, Handler handler);
    void removeObserver(ObserverId id);
    // The observation lasts as long as the returned token.
    [[nodiscard]] NotificationToken observe(std::string name, const void* object, DispatchQueue* queue,
                                            Handler handler);

    void post(const std::string& name, const void* object = nullptr, std::map<std::string, std::any> userInfo = {});
    void post(const Notification& notification);

private:
    friend class NotificationToken;
    struct Impl;
    std::shared_ptr<Impl> impl_;
};
