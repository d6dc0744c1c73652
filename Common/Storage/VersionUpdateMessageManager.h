#pragma once

#include "Common/Storage/VersionUpdateMessage.h"
#include "Platform/Promise.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Decides when the home page asks the service for what's-new pages, shows the enabled ones, and records per
// application version whether pages were shown, so each version shows its pages at most once. Main thread only.
class VersionUpdateMessageManager final {
public:
    using PopUpInfos = std::vector<VersionUpdateMessagePopUpInfo>;
    // Asks the service for the pages since `sourceVersion` (no version: the request carries none).
    using PopInfosFetch = std::function<Promise<VersionUpdateMessage>(const std::optional<std::string>& sourceVersion)>;

    // The home window's side.
    struct Presenter {
        // The root window shows the home page.
        std::function<bool()> homePageInFront;
        // Presents the paged sheet (658 x 477) over the home page.
        std::function<void(const PopUpInfos&)> present;
    };

    VersionUpdateMessageManager();
    VersionUpdateMessageManager(const VersionUpdateMessageManager&) = delete;
    VersionUpdateMessageManager& operator=(const VersionUpdateMessageManager&) = delete;

    [[nodiscard]] static VersionUpdateMessageManager& shared();

    void setPopInfosFetch(PopInfosFetch fetch);
    void setPresenter(Presenter presenter);
    // The running version (AppInfo's version name unless replaced).
    void setVersionProvider(std::function<std::string()> provider);

    // Called whenever the home page is about to appear.
    void fetchingPopInfos();

    [[nodiscard]] std::optional<std::string> getLastVersion();
    // True when the running version is not lower than `versionName`.
    [[nodiscard]] bool checkIsFitVersion(const std::string& versionName);
    // The latest recorded version whose pages were shown; else (false, the first recorded version).
    [[nodiscard]] std::pair<bool, std::optional<std::string>> findShownVersion();
    void showVersionAlert(const std::optional<PopUpInfos>& infos, const std::string& saveVersion);
    void saveShowRecord(const std::string& version, bool shown);

    // Compares as version texts do: runs of digits by their value, other characters one by one, and a text that
    // is a leading part of the other is the lower. Negative, zero or positive.
    [[nodiscard]] static int compareVersions(std::string_view a, std::string_view b);

    [[nodiscard]] bool isLoading() const { return isLoading_; }

private:
    bool isLoading_ = false;
    PopInfosFetch fetch_;
    Presenter presenter_;
    std::function<std::string()> version_;
};
