#pragma once

#include "Common/Storage/Network/Response/ConfiguresResponse.h"
#include "Common/Storage/Network/Response/VersionPopUpInfo.h"

#include <optional>
#include <string>

// Whether the tabbed home window owes the user a new-feature alert, and the record that it showed one.
class HomeBussinessViewModel final {
public:
    // The alert due for the stored and running versions and the online configuration: none once this version has
    // shown one, else the pop-up of the first enabled configuration that carries one (in the configuration's
    // member order).
    [[nodiscard]] static std::optional<VersionPopUpInfo>
    popUpInfoToShow(const std::optional<std::string>& lastVersionAlertVersion, const std::string& versionName,
                    const std::optional<ConfiguresResponse>& configures);
    // The same from the stored setting, the application's version and the online parameters.
    [[nodiscard]] std::optional<VersionPopUpInfo> popUpInfoToShow() const;
    // This version has shown its alert.
    static void storeShownVersion();

    // The intro link as the alert may open it: an https address with a host, else nothing.
    [[nodiscard]] static std::optional<std::string> openableIntroLink(const std::optional<std::string>& introLink);
};
