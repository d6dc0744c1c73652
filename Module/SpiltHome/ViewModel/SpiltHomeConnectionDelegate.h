#pragma once

#include <string>

// The home view controller as its signalling connection sees it.
class SpiltHomeConnectionDelegate {
public:
    virtual ~SpiltHomeConnectionDelegate() = default;
    // The connection starts waiting to reconnect after a failure.
    virtual void noticeReconnectSignaling() = 0;
    // A push the connection did not settle itself, as it arrived.
    virtual void connectStreamerPush(const std::string& text) = 0;
};
