#pragma once

#include <memory>

class HomeConnectionViewModel;

// A page that owns its window's signalling connection; the window controller reconnects through it.
class HomeConnectionOwner {
public:
    virtual ~HomeConnectionOwner() = default;
    [[nodiscard]] virtual std::shared_ptr<HomeConnectionViewModel> homeConnectViewModel() const = 0;
};
