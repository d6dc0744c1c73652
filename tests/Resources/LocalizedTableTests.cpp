#include "Resources/Localizable.h"
#include "Resources/LocalizableIndex.h"
#include "Resources/LocalizedTable.h"
#include "Resources/TextFormatter.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Every test leaves the process-wide hooks as it found them.
class LocalizedTableTest : public testing::Test {
protected:
    void TearDown() override {
        LocalizedTable::setLanguageLookup({});
        LocalizedTable::setMissingKeyReporter({});
    }
};

std::string builtIn(std::string_view key) {
    auto text = LocalizedTable::builtInText(key);
    return text ? std::string(*text) : std::string("<none>");
}

TEST_F(LocalizedTableTest, AccessorNamesFollowTheKeys) {
    EXPECT_EQ(Localizable::Common::Error::Alert::title(), builtIn("Common.Error.Alert.title"));
    EXPECT_EQ(Localizable::Choose::Device::online(), builtIn("choose.device.online"));
    EXPECT_EQ(Localizable::Control::Menu::Resolution::auto_(), builtIn("Control.Menu.Resolution.auto"));
    EXPECT_EQ(Localizable::Control::Menu::Quality::auto_(), builtIn("Control.Menu.Quality.auto"));
    EXPECT_EQ(Localizable::Control::Menu::quality(), builtIn("Control.Menu.quality"));
    EXPECT_EQ(Localizable::delete_(), builtIn("Delete"));
    EXPECT_EQ(Localizable::NowDevice::wakeOnLan(), builtIn("NowDevice.WakeOnLan"));
    EXPECT_EQ(Localizable::NowDevice::WakeOnLan::success(), builtIn("NowDevice.WakeOnLan.success"));
    EXPECT_EQ(Localizable::setting(), builtIn("Setting..."));
    EXPECT_EQ(Localizable::Setting::Menu::setting(), builtIn("Setting.Menu.setting"));
    EXPECT_NE(Localizable::setting(), Localizable::Setting::Menu::setting());
}

TEST_F(LocalizedTableTest, FormatAccessorsWriteTheirArgument) {
    EXPECT_EQ(Localizable::FileTrans::selNumber(-3), formatText(builtIn("FileTrans.selNumber"), "-3"));
    EXPECT_NE(Localizable::FileTrans::selNumber(-3).find("-3"), std::string::npos);
    EXPECT_NE(Localizable::FileTrans::selNumber(0).find('0'), std::string::npos);
    EXPECT_NE(Localizable::FileTrans::selNumber("999+").find("999+"), std::string::npos);
    EXPECT_NE(Localizable::Common::Error::Connection::timeCount(INT64_MIN).find("-9223372036854775808"),
              std::string::npos);
}

TEST_F(LocalizedTableTest, APlaceholderArgumentSurvivesForASecondFormatting) {
    const auto withPlaceholder = Localizable::Velkor::Account::Delete::Step2::text2("%@");
    ASSERT_NE(withPlaceholder.find("%@"), std::string::npos);
    EXPECT_EQ(formatText(withPlaceholder, "ann@example.com"),
              Localizable::Velkor::Account::Delete::Step2::text2("ann@example.com"));
}

TEST_F(LocalizedTableTest, EveryTextGoesThroughTheFormatter) {
    LocalizedTable::setLanguageLookup([](std::string_view key) -> std::optional<std::string> {
        if (key == "Common.Error.Alert.title") {
            return "50%%";
        }
        return std::nullopt;
    });
    EXPECT_EQ(Localizable::Common::Error::Alert::title(), "50%");
    EXPECT_EQ(LocalizedTable::text("Common.Error.Alert.title"), "50%%");
}

TEST_F(LocalizedTableTest, TheChosenLanguageAnswersFirstAndIsAskedAtEveryCall) {
    const auto english = Localizable::Alert::yes();
    EXPECT_EQ(english, Localizable::Alert::yes());

    LocalizedTable::setLanguageLookup([](std::string_view key) -> std::optional<std::string> {
        if (key == "Alert.yes") {
            return "确定";
        }
        return std::nullopt;
    });
    EXPECT_EQ(Localizable::Alert::yes(), "确定");
    // Keys the chosen language lacks still come from the built-in table.
    EXPECT_EQ(Localizable::Alert::no(), builtIn("Alert.no"));

    LocalizedTable::setLanguageLookup({});
    EXPECT_EQ(Localizable::Alert::yes(), english);
}

TEST_F(LocalizedTableTest, AMissingKeyShowsTheKeyAndIsReportedOnce) {
    std::vector<std::string> reports;
    LocalizedTable::setMissingKeyReporter([&](std::string_view key) { reports.emplace_back(key); });

    EXPECT_EQ(LocalizedTable::formatted("Tests.Missing.first"), "Tests.Missing.first");
    EXPECT_EQ(LocalizedTable::formatted("Tests.Missing.first"), "Tests.Missing.first");
    EXPECT_EQ(LocalizedTable::text("Tests.Missing.second"), "Tests.Missing.second");
    EXPECT_EQ(LocalizedTable::text("Alert.yes"), builtIn("Alert.yes"));

    EXPECT_EQ(reports, (std::vector<std::string>{"Tests.Missing.first", "Tests.Missing.second"}));
}

// The keys whose texts take an argument; every other key is a plain text.
const std::set<std::string, std::less<>> kFormatKeys = {
    "Application.Search.findResultCount",
    "Application.selectReplacePinned",
    "Common.Error.Connection.Error.check",
    "Common.Error.Connection.timeCount",
    "Control.State.connectionError",
    "Control.Super.Display.Error.Toast.message",
    "Control.Trigger.Upgrade.Top.Toast.title",
    "Control.Virtual.Display.Error.Toast.message",
    "Device.App.Management.Append.Available",
    "FileTrans.Conflict.title",
    "FileTrans.clipboardNameNotAllowed",
    "FileTrans.clipboardNotUtf8",
    "FileTrans.deleteToast",
    "FileTrans.leftOut",
    "FileTrans.DeleteSelect.Alert.title",
    "FileTrans.selNumber",
    "FileTrans.sendNumber",
    "FileTrans.transFail.nameNotText",
    "FileTrans.transFail.nameRefused",
    "FileTrans.transFail.unreadable",
    "Home.Computer.EditNameTips",
    "Home.Device.BeLocalControlle",
    "Home.Device.BeRemoteControlle",
    "NowDevice.Controlled.desc",
    "NowDevice.Controlled.descMore",
    "NowDevice.Controlled.inDesc",
    "NowDevice.Controlled.outDesc",
    "NowDevice.Controlled.time",
    "Screen.Virtual.Remove.title",
    "Setting.cannotSave.diskFull",
    "Setting.cannotSave.message",
    "Setting.cannotSave.quotaFull",
    "Updater.diskFull",
    "Updater.folderNotWritable",
    "Updater.quotaFull",
    "Velkor.Account.Delete.Step2.text2",
};

std::size_t occurrences(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + part.size())) {
        ++count;
    }
    return count;
}

TEST_F(LocalizedTableTest, EveryKeyHasAnAccessorThatReadsItsOwnText) {
    const auto entries = LocalizedTable::builtInEntries();
    std::set<std::string_view> tableKeys;
    for (const auto& entry : entries) {
        tableKeys.insert(entry.key);
    }
    // The listed keys and twenty of ours: the refusal of a name the device cannot hold (by an upload, by a
    // copy, and of the files of a folder naming their characters), the transfer failures that name what failed (a
    // file gone from the device and a name that is no valid text among them), what a folder send left out, the
    // files of a copy whose names are not UTF-8, a paste into a folder that is not watched, settings that cannot be
    // saved (also on a full disk or quota), an installation folder that cannot be written or whose disk or quota is
    // full and a picture too large to read.
    EXPECT_EQ(tableKeys.size(), 625u);

    std::set<std::string_view> accessorKeys;
    std::set<std::string_view> formatKeys;
    for (const auto& accessor : localizableAccessors()) {
        SCOPED_TRACE(std::string(accessor.key));
        EXPECT_TRUE(accessorKeys.insert(accessor.key).second) << "two accessors read one key";
        const auto text = builtIn(accessor.key);
        ASSERT_FALSE(text.empty());
        if (accessor.plain) {
            const auto shown = accessor.plain();
            EXPECT_EQ(shown, formatText(text));
            EXPECT_EQ(shown.find("%@"), std::string::npos);
        } else {
            formatKeys.insert(accessor.key);
            ASSERT_TRUE(accessor.withText && accessor.withNumber);
            EXPECT_EQ(occurrences(text, "%@"), 1u);
            const auto shown = accessor.withText("<arg>");
            EXPECT_EQ(occurrences(shown, "<arg>"), 1u);
            EXPECT_EQ(shown.find("%@"), std::string::npos);
            EXPECT_EQ(accessor.withNumber(-3), accessor.withText("-3"));
        }
    }
    EXPECT_EQ(accessorKeys, tableKeys);
    EXPECT_EQ(formatKeys, (std::set<std::string_view>(kFormatKeys.begin(), kFormatKeys.end())));
}

TEST_F(LocalizedTableTest, TextsKeepTheMarkersTheirViewsReplace) {
    // Views split or fill these texts themselves; a text without its marker would show nothing useful.
    EXPECT_NE(builtIn("Alert.DeleteComputer.title").find("{}"), std::string::npos);
    const auto signal = builtIn("HomeView.TitleBar.signalConnect.error");
    EXPECT_NE(signal.find("{}"), std::string::npos);
    EXPECT_NE(signal.find("[]"), std::string::npos);
    EXPECT_NE(builtIn("NoDevice.StepTwo.Phone.Number.title").find("()"), std::string::npos);
    EXPECT_EQ(occurrences(builtIn("VelkorLoginView.Agree.text"), "|"), 4u);

    // Link texts must occur inside the sentences that carry them.
    const std::map<std::string, std::vector<std::string>> links = {
        {"LoginView.UserPolicy",
         {"LoginView.userProtocol", "LoginView.privacyPolicy", "LoginView.childInfoProtocol",
          "LoginView.thirdPartyServices"}},
        {"LoginView.AgreeUserPolicy",
         {"LoginView.userProtocol", "LoginView.privacyPolicy", "LoginView.childInfoProtocol",
          "LoginView.thirdPartyServices"}},
        {"BrenvikOversea.Login.UserPolicy",
         {"BrenvikOversea.Login.privacyPolicy", "BrenvikOversea.Login.thirdPartyServices"}},
        {"NowDevice.WakeOnLan.desc.fail",
         {"NowDevice.WakeOnLan.tutorial", "NowDevice.WakeOnLan.Contact.Customer.service"}},
    };
    for (const auto& [sentence, parts] : links) {
        for (const auto& part : parts) {
            EXPECT_NE(builtIn(sentence).find(builtIn(part)), std::string::npos) << sentence << " lacks " << part;
        }
    }
    // The highlighted part of the in-use line is searched from its end: the local marker, then the name.
    EXPECT_NE(Localizable::Home::Device::beLocalControlle("Desk").rfind(builtIn("Home.Device.local") + "Desk"),
              std::string::npos);
}

} // namespace
