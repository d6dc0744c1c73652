#pragma once

#include <string>

// The page that owns a home connection.
class HomeConnectionDelegate {
public:
    virtual ~HomeConnectionDelegate() = default;
    // A push text the connection let through, as it arrived.
    virtual void connectStreamerPush(const std::string& text) = 0;
    // The connection failed and its count-down starts.
    virtual void noticeReconnectSignaling() = 0;
};
