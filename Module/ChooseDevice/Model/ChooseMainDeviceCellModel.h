#pragma once

#include "Common/Helper/Observable.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Module/ChooseDevice/Model/ChooseDeviceDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One tile of the main-device chooser.
class ChooseMainDeviceCellModel final {
public:
    struct IndexPath {
        int section = 0;
        int item = 0;
    };
    // The status pill: its text's key and the dot's and pill's colour assets.
    struct StatusLook {
        std::string textKey;
        std::string dotColor;
        std::string pillColor;
        friend bool operator==(const StatusLook&, const StatusLook&) = default;
    };

    explicit ChooseMainDeviceCellModel(std::shared_ptr<DeviceModel> device);

    std::shared_ptr<DeviceModel> deviceData;
    std::weak_ptr<ChooseDeviceDelegate> delegate;
    std::optional<IndexPath> indexPath;
    int onLineCount = 0;
    int offLineCount = 0;
    bool isCurrent = false;
    std::optional<std::string> deviceId;
    Observable<std::optional<std::string>> alias{std::nullopt};
    DeviceStatus status = DeviceStatus::disconnected;
    std::vector<ParticipantsInfo> participantsInfo;
    std::optional<std::string> wallpaperUrl;

    [[nodiscard]] bool isFirstOnline() const { return indexPath && indexPath->section == 0 && indexPath->item == 0; }
    [[nodiscard]] bool isFirstOffline() const { return indexPath && indexPath->section == 1 && indexPath->item == 0; }
    // Tiles outside the online section are dimmed.
    [[nodiscard]] bool isDimmed() const { return !indexPath || indexPath->section != 0; }
    [[nodiscard]] StatusLook statusLook() const;
    // The header of the first tile of a group: its title key and count; none for other tiles.
    struct Header {
        std::string titleKey;
        int count = 0;
    };
    [[nodiscard]] std::optional<Header> header() const;
    // The chosen device goes to the delegate; nothing without a device or a delegate.
    void choose() const;
};
