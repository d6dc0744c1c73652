#pragma once

#include <any>

// A home event: a code and at most one value. The home relays connection changes to the sidebar, the toolbar
// and the all-devices page drive the sidebar's history and selection, and closing sheets report themselves.
struct SpiltHomeEvent {
    enum Code : int {
        // The value is the number 1.
        back = 1,
        forward = 2,
        // SpiltHomeConnectionState.
        connectionState = 3,
        // int64_t.
        errorCode = 4,
        // int64_t: seconds before the next automatic attempt.
        reconnectCount = 5,
        // std::shared_ptr<DeviceModel>.
        selectDevice = 10,
        // The closing sheet (a pointer to its view controller).
        sheetClosing = 13,
    };

    int code = 0;
    std::any value;
};
