#pragma once

#include <memory>

#include "Platform/NotificationCenter.h"

// One block observer: observing lasts exactly as long as the token. Move-only; replacing or dropping it ends the
// observation.
class NotificationToken final {
public:
    NotificationToken(NotificationToken&& other) noexcept;
    NotificationToken& operator=(NotificationToken&& other) noexcept;
    NotificationToken(const NotificationToken&) = delete;
    NotificationToken& operator=(const NotificationToken&) = delete;
    ~NotificationToken();

private:
    friend class NotificationCenter;
    NotificationToken(std::shared_ptr<NotificationCenter::Impl> center, NotificationCenter::ObserverId id);
    void release();

    std::shared_ptr<NotificationCenter::Impl> center_;
    NotificationCenter::ObserverId id_ = 0;
};
