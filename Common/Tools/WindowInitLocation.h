#pragma once

#include "Common/Tools/DeviceLastWindowInfo.h"
#include "Common/Tools/ScreenRect.h"

#include <optional>
#include <string>
#include <vector>

class WindowRecordStore;

struct WindowInitLocationInput {
    // The session's render mode: 1 shows the picture at its own size, anything else scales it to fit.
    int renderMode = 0;
    std::optional<std::string> deviceId;
    // Frame of the screen the new window is on; nothing when it is on none.
    std::optional<ScreenRect> currentScreen;
    std::optional<DeviceLastWindowInfo> deviceLastWindowInfo;
    // Frames of all attached screens, primary first.
    std::vector<ScreenRect> screens;
};

// The window recognises a recommendation by an ordinal above that of useDefault, so the order is fixed.
enum class WindowInitLocationResultType { useInit = 0, useDefault = 1, useRecommend = 2 };

struct WindowInitLocationResult {
    WindowInitLocationResultType type = WindowInitLocationResultType::useInit;
    ScreenRect recommendRect;
    // The caller centres the window after giving it the frame.
    bool needDefaultCenter = false;

    friend bool operator==(const WindowInitLocationResult&, const WindowInitLocationResult&) = default;
};

// The first frame of a control window from the record of the device's last window, the screen the new window is on
// and the render mode; and the records themselves, one per device (and one per device for the message-centre
// window) in the settings.
class WindowInitLocation final {
public:
    static constexpr double kTitleBarHeight = 40;

    explicit WindowInitLocation(WindowRecordStore& store) : store_(store) {}

    const std::string defaultKey = "deviceLastWindowInfo";

    // A record that cannot be encoded is not stored, and the previous one stays.
    void save(const DeviceLastWindowInfo& info, const std::string& deviceId);
    // Nothing for no or an empty id, no data, empty data or data that does not decode.
    [[nodiscard]] std::optional<DeviceLastWindowInfo> load(const std::optional<std::string>& deviceId) const;
    void saveMessageCenterWindow(const DeviceLastWindowInfo& info, const std::string& id);
    [[nodiscard]] std::optional<DeviceLastWindowInfo> loadMessageCenterWindow(const std::string& id) const;

    [[nodiscard]] std::string recordKey(const std::string& deviceId) const { return defaultKey + deviceId; }
    [[nodiscard]] std::string messageCenterKey(const std::string& id) const {
        return defaultKey + id + "MessageCenterWindowInfo";
    }

    // A pure function of the input: changes neither the input nor the store.
    [[nodiscard]] static WindowInitLocationResult getFitInitRect(const WindowInitLocationInput& input);

private:
    void store(const DeviceLastWindowInfo& info, const std::string& key);
    [[nodiscard]] std::optional<DeviceLastWindowInfo> read(const std::string& key) const;

    WindowRecordStore& store_;
};
