#include "Common/Tools/JsonWriter.h"
#include "Pindle/Core/PindleEvent.h"
#include "tests/Pindle/PindleTestSupport.h"

#include <cmath>
#include <set>

using namespace Pindle;
using PindleTest::text;

namespace {

class PindleEvents : public PindleTest::Fixture {
protected:
    JsonValue encodedObject(const std::shared_ptr<PindleEvent>& event) {
        auto encoded = encodeEvents({event});
        EXPECT_TRUE(encoded);
        auto parsed = JsonValue::parse(encoded.value_or("[]"));
        EXPECT_TRUE(parsed.ok() && parsed->array() && parsed->array()->size() == 1);
        return parsed.ok() && parsed->array() && !parsed->array()->empty() ? parsed->array()->front() : JsonValue();
    }
};

} // namespace

TEST_F(PindleEvents, TheObjectHoldsTheEnvelopeTheParametersAndTheSession) {
    auto event = PindleEvent::create("app_open", AnyValue::Map{{"count", 3},
                                                               {"mixed", AnyValue::List{1, "two"}},
                                                               {"nested", AnyValue::Map{{"on", true}}},
                                                               {"ratio", 0.5}});
    const JsonValue object = encodedObject(event);

    EXPECT_EQ(*object.member("count"), JsonValue(3));
    EXPECT_EQ(*object.member("mixed"), JsonValue(JsonValue::Array{1, "two"}));
    EXPECT_EQ(*object.member("nested"), JsonValue(JsonValue::Object{{"on", true}}));
    EXPECT_EQ(*object.member("ratio"), JsonValue(0.5));

    EXPECT_EQ(text(object, "event"), "app_open");
    EXPECT_EQ(text(object, "source"), "app");
    EXPECT_EQ(text(object, "__system_type"), "macOS");
    EXPECT_EQ(text(object, "__oaid"), "");
    EXPECT_EQ(text(object, "__app_version"), "45");
    EXPECT_EQ(text(object, "__app_version_code"), "1.2.0");
    EXPECT_EQ(text(object, "__bundle_id"), "com.zentro.Velkor");
    EXPECT_EQ(text(object, "__channel"), "app_store");
    EXPECT_EQ(text(object, "__locale"), "en_GB");
    EXPECT_EQ(text(object, "__jailbroken"), "0");
    EXPECT_EQ(text(object, "__resolution"), "3024x1964");
    EXPECT_EQ(text(object, "__screen_size"), "1512x982");
    EXPECT_EQ(text(object, "__product"), DeviceInfo::machineName());
    EXPECT_EQ(text(object, "session_id"), ::Pindle::Pindle::sessionID());
    EXPECT_EQ(text(object, "unique_id").size(), 36u);
    EXPECT_EQ(*object.member("timestamp"), JsonValue(std::int64_t(ManualClock::kDefaultWallStart * 1000)));
    EXPECT_TRUE(object.member("__init_timestamp")->integer());
    EXPECT_EQ(object.member("__operator"), nullptr);
    EXPECT_EQ(object.member("uid"), nullptr);
    EXPECT_EQ(object.member("status"), nullptr);
    // Without a project configuration the project fields are present and empty.
    EXPECT_EQ(text(object, "project"), "");
    EXPECT_EQ(text(object, "secret"), "");
}

TEST_F(PindleEvents, LaterSourcesReplaceEarlierKeys) {
    auto config = ::Pindle::Pindle::appConfig();
    config->setGlobalExtraPrameters(AnyValue::Map{{"fixed", "static"}, {"shared", "static"}});
    config->setGlobalExtraPrametersProvider([] {
        return AnyValue::Map{{"shared", "provider"}, {"provided", 1}, {"clash", "provider"}};
    });
    ::Pindle::Pindle::setCurrentUserID("user-7");
    auto event = PindleEvent::create(
        "x", AnyValue::Map{{"source", "page"}, {"clash", "event"}, {"session_id", "mine"}, {"uid", "mine"}});
    const JsonValue object = encodedObject(event);
    EXPECT_EQ(text(object, "source"), "page");
    EXPECT_EQ(text(object, "fixed"), "static");
    EXPECT_EQ(text(object, "shared"), "provider");
    EXPECT_EQ(text(object, "clash"), "event");
    EXPECT_EQ(text(object, "session_id"), event->sessionID());
    EXPECT_EQ(text(object, "uid"), "user-7");
}

TEST_F(PindleEvents, ValuesWithoutAJSONFormTravelAsTheirDescription) {
    auto event = PindleEvent::create("x", AnyValue::Map{{"thing", Described{"<Opaque: 0x1>"}}});
    EXPECT_EQ(text(encodedObject(event), "thing"), "<Opaque: 0x1>");
}

TEST_F(PindleEvents, ANumberThatIsNotFiniteFailsTheWholeList) {
    auto good = PindleEvent::create("good");
    auto bad = PindleEvent::create("bad", AnyValue::Map{{"ratio", std::nan("")}});
    EXPECT_TRUE(encodeEvents({good}));
    EXPECT_FALSE(encodeEvents({good, bad}));
}

TEST_F(PindleEvents, TheProjectIsReadEachTimeTheEventIsEncoded) {
    auto event = PindleEvent::create("x");
    EXPECT_EQ(text(encodedObject(event), "project"), "");
    ::Pindle::Pindle::handleProjectConfig(PindleTest::projectConfig());
    const JsonValue object = encodedObject(event);
    EXPECT_EQ(text(object, "project"), "velkor-desktop");
    EXPECT_EQ(text(object, "secret"), "project-secret");
    auto files = JsonValue::parse(encodeEvents({event}, false).value()).value();
    EXPECT_EQ(files.array()->front().member("secret"), nullptr);
}

TEST_F(PindleEvents, EventsOfOneMillisecondShareTheTimeButNotTheUniqueID) {
    auto first = PindleEvent::create("a");
    auto second = PindleEvent::create("b");
    EXPECT_EQ(first->infoModel().timestamp, second->infoModel().timestamp);
    EXPECT_NE(first->infoModel().unique_id, second->infoModel().unique_id);
    EXPECT_EQ(first->sessionID(), second->sessionID());
}

TEST_F(PindleEvents, TheLibrarysOwnEvents) {
    EXPECT_EQ(PindleEvent::pageViewEvent("home")->params(), (AnyValue::Map{{"page_name", "home"}}));
    EXPECT_FALSE(PindleEvent::launchAppEvent()->params());
    EXPECT_EQ(PindleEvent::launchAppEvent()->name(), "MORVITH_launch_app");
    EXPECT_FALSE(PindleEvent::changeUserEvent()->params());
    EXPECT_EQ(PindleEvent::appleAsaEvent({{"campaign", "c1"}})->params(), (AnyValue::Map{{"campaign", "c1"}}));
    EXPECT_TRUE(PindleEvent::isBuiltInName("MORVITH_page_view"));
    EXPECT_FALSE(PindleEvent::isBuiltInName("morvith_page_view"));
    EXPECT_FALSE(PindleEvent::isBuiltInName("MORVITH_page_view "));
    EXPECT_EQ(eventName(userProfileEventType(2).value()), "MORVITH_append_user_profile");
    EXPECT_FALSE(userProfileEventType(4));
}

TEST_F(PindleEvents, TheDeviceIDIsMadeOnceAndKeptInTheKeychain) {
    auto first = PindleEvent::create("a");
    const std::string id = first->infoModel().deviceID;
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(keychain->read("com.zentro.Velkor", "com.Pindle.keys.DeviceID"), "\"" + id + "\"");
    EXPECT_EQ(PindleEvent::create("b")->infoModel().deviceID, id);

    keychain->save("com.zentro.Velkor", "com.Pindle.keys.DeviceID", "\"\"");
    const std::string replaced = PindleEvent::create("c")->infoModel().deviceID;
    EXPECT_EQ(replaced.size(), 36u);
    EXPECT_NE(replaced, id);

    ::Pindle::Pindle::setDeviceID("chosen-id");
    EXPECT_EQ(PindleEvent::create("d")->infoModel().deviceID, "chosen-id");
    EXPECT_EQ(::Pindle::Pindle::getCurrentDeviceID(), "chosen-id");
    ::Pindle::Pindle::setDeviceID(std::nullopt);
    EXPECT_EQ(::Pindle::Pindle::getCurrentDeviceID(), "chosen-id");
}

TEST_F(PindleEvents, AKeychainThatRefusesGivesEveryEnvelopeANewID) {
    keychain->failWrites = true;
    EXPECT_NE(PindleEvent::create("a")->infoModel().deviceID, PindleEvent::create("b")->infoModel().deviceID);
}

TEST_F(PindleEvents, TheFirstOpenTimeIsRecordedOnce) {
    const auto first = PindleEvent::create("a")->infoModel().initTimestamp;
    testLoop().advance(5);
    EXPECT_EQ(PindleEvent::create("b")->infoModel().initTimestamp, first);
    preferences->remove("com.pindle.ud.firstOpenTs");
    EXPECT_EQ(PindleEvent::create("c")->infoModel().initTimestamp, *first + 5000);
    preferences->set("com.pindle.ud.firstOpenTs", PreferenceValue("yesterday"));
    EXPECT_EQ(PindleEvent::create("d")->infoModel().initTimestamp, *first + 5000);
}

TEST_F(PindleEvents, WithoutAScreenTheScreenTextsAreLeftOut) {
    DeviceInfo::setMainScreen(std::nullopt);
    const JsonValue object = encodedObject(PindleEvent::create("a"));
    EXPECT_EQ(object.member("__resolution"), nullptr);
    EXPECT_EQ(object.member("__screen_size"), nullptr);
    DeviceInfo::setMainScreen(MainScreen{1440, 900, 2});
    EXPECT_EQ(DeviceInfo::resolutionText(), "2880x1800");
    EXPECT_EQ(DeviceInfo::screenSizeText(), "1440x900");
}

TEST_F(PindleEvents, TheSessionIDLastsUntilResetOrALongAbsence) {
    const std::string first = ::Pindle::Pindle::sessionID();
    EXPECT_EQ(::Pindle::Pindle::sessionID(), first);
    ::Pindle::Pindle::resetSessionID();
    const std::string second = ::Pindle::Pindle::sessionID();
    EXPECT_NE(second, first);

    auto& facade = ::Pindle::Pindle::shared();
    facade.setBackgroundDate(Clock::current().wallTime() - 30);
    EXPECT_EQ(::Pindle::Pindle::sessionID(), second);
    facade.setBackgroundDate(Clock::current().wallTime() - 31);
    const std::string third = ::Pindle::Pindle::sessionID();
    EXPECT_NE(third, second);
    EXPECT_FALSE(facade.backgroundDate());

    auto config = PindleTest::projectConfig();
    config.session_continue_interval = 60;
    ::Pindle::Pindle::handleProjectConfig(config);
    facade.setBackgroundDate(Clock::current().wallTime() - 45);
    EXPECT_EQ(::Pindle::Pindle::sessionID(), third);
}
