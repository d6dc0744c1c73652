// When the tabbed home window owes a new-feature alert, and which intro links it may open.

#include "Module/Home/ViewModel/HomeBussinessViewModel.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

namespace {

ConfiguresResponse configures(bool enable, bool withPopUp) {
    ConfiguresResponse c;
    FileTransferRes entry;
    entry.enable = enable;
    if (withPopUp) {
        VersionPopUpInfo info;
        info.title = "New";
        entry.popUpInfo = info;
    }
    c.fileTransferRes = entry;
    return c;
}

TEST(HomeBussinessRule, TheAlertIsDueOncePerVersionForAnEnabledEntryWithAPopUp) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::optional<ConfiguresResponse> configures;
        bool due;
    };
    const Case cases[] = {
        {"this version showed one", "2.1.0", configures(true, true), false},
        {"another version showed one", "2.0.9", configures(true, true), true},
        {"none shown yet", std::nullopt, configures(true, true), true},
        {"entry switched off", std::nullopt, configures(false, true), false},
        {"entry without a pop-up", std::nullopt, configures(true, false), false},
        {"no configuration yet", std::nullopt, std::nullopt, false},
        {"configuration without entries", std::nullopt, ConfiguresResponse{}, false},
    };
    for (const auto& c : cases) {
        const auto info = HomeBussinessViewModel::popUpInfoToShow(c.stored, "2.1.0", c.configures);
        EXPECT_EQ(info.has_value(), c.due) << c.name;
        if (info) {
            EXPECT_EQ(info->title, "New") << c.name;
        }
    }
}

TEST(HomeBussinessRule, OnlyHttpsIntroLinksWithAHostOpen) {
    struct Case {
        std::optional<std::string> link;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.com/new", true},
        {"HTTPS://example.com", true},
        {std::nullopt, false},
        {"", false},
        {"http://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n", false},
        {"example.com", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HomeBussinessViewModel::openableIntroLink(c.link).has_value(), c.opens) << c.link.value_or("(none)");
}

} // namespace
