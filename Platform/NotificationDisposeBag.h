#pragma once

#include <vector>

#include "Platform/NotificationCenter.h"

// Observers that end with their owner: on destruction every default-centre observer is removed, then every
// workspace-centre one, in the order they were added.
class NotificationDisposeBag final {
public:
    NotificationDisposeBag() = default;
    ~NotificationDisposeBag();
    NotificationDisposeBag(const NotificationDisposeBag&) = delete;
    NotificationDisposeBag& operator=(const NotificationDisposeBag&) = delete;

    void add(NotificationCenter::ObserverId observer, bool isWorkspace = false);

private:
    std::vector<NotificationCenter::ObserverId> defaultObservers_;
    std::vector<NotificationCenter::ObserverId> workSpaceObservers_;
};
