#pragma once

#include "Common/Tools/JsonCodable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

// One application of a remote device as the service describes it; shared by reference among the lists that hold
// it. Every member is optional: absent or null gives nothing, a value of the wrong type fails.
class ApplicationItemModel final {
public:
    std::optional<std::string> dappId;
    std::optional<std::string> appId;
    std::optional<std::int64_t> appType;
    std::optional<std::string> name;
    std::optional<std::string> iconUrl;
    std::optional<std::string> coverUrl;
    std::optional<std::string> targetPath;
    // 1: running on the device.
    std::optional<std::int64_t> appStatus;
    // Present: pinned.
    std::optional<std::int64_t> pinedAt;
    std::optional<std::int64_t> lastLaunchedAt;

    // Local state, never in JSON: the Latin spelling of the name that search and sort use, the place in the list
    // that shows it, whether it is a placeholder made before the list arrived, and whether its row is held down.
    std::optional<std::string> letter;
    std::int64_t index = 0;
    bool isLocalData = false;
    bool isPressed = false;

    // The cover's and the icon's address when the text is a well-formed absolute URL; nothing otherwise.
    [[nodiscard]] std::optional<std::string> coverURL() const;
    [[nodiscard]] std::optional<std::string> iconURL() const;

    // A separate item to edit; the letter and the placeholder mark are not carried over.
    [[nodiscard]] std::shared_ptr<ApplicationItemModel> copyModel() const;
    // Same application as shown: state that changes on its own (running, pinned, launched) is ignored.
    [[nodiscard]] bool hasSameContent(const ApplicationItemModel& other) const;

    // The stored form (the device page's cache): the service's members, the letter, the place and the placeholder
    // mark, each read on its own; a value of the wrong kind reads as absent. The pressed state is never stored.
    void archive(json::Writer& writer) const;
    // Nothing when the node is not an object.
    [[nodiscard]] static std::shared_ptr<ApplicationItemModel> unarchive(json::Node node);

    static constexpr auto jsonFields() {
        return std::tuple{json::field("dapp_id", &ApplicationItemModel::dappId),
                          json::field("app_id", &ApplicationItemModel::appId),
                          json::field("app_type", &ApplicationItemModel::appType),
                          json::field("name", &ApplicationItemModel::name),
                          json::field("icon_url", &ApplicationItemModel::iconUrl),
                          json::field("cover_url", &ApplicationItemModel::coverUrl),
                          json::field("target_path", &ApplicationItemModel::targetPath),
                          json::field("app_status", &ApplicationItemModel::appStatus),
                          json::field("pined_at", &ApplicationItemModel::pinedAt),
                          json::field("last_launched_at", &ApplicationItemModel::lastLaunchedAt)};
    }

    static constexpr auto archiveFields() {
        return std::tuple{json::lenient("dapp_id", &ApplicationItemModel::dappId),
                          json::lenient("app_id", &ApplicationItemModel::appId),
                          json::lenient("app_type", &ApplicationItemModel::appType),
                          json::lenient("name", &ApplicationItemModel::name),
                          json::lenient("icon_url", &ApplicationItemModel::iconUrl),
                          json::lenient("cover_url", &ApplicationItemModel::coverUrl),
                          json::lenient("target_path", &ApplicationItemModel::targetPath),
                          json::lenient("app_status", &ApplicationItemModel::appStatus),
                          json::lenient("pined_at", &ApplicationItemModel::pinedAt),
                          json::lenient("last_launched_at", &ApplicationItemModel::lastLaunchedAt),
                          json::lenient("letter", &ApplicationItemModel::letter)};
    }
};
