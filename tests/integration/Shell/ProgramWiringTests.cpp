// The hooks the program sets for its libraries, assembled through ProgramServices and the wiring functions main()
// calls, against DevService: what they switch on must reach the service or the screen.

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/InterfaceProgramWiring.h"
#include "AppDelegate/ProgramServices.h"
#include "AppDelegate/SplitHomeProgramWiring.h"
#include "Bridge/StreamerManager.h"
#include "Common/Common/LanguageHelper.h"
#include "Common/Common/StatisticsEvent/PageEventSentManager.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserManager.h"
#include "DevService/AnalyticsEndpoints.h"
#include "DevService/DevServiceSignaling.h"
#include "Module/Login/SignInRootPage.h"
#include "Module/Room/HomePushActions.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeConnectionViewModel.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Module/SpiltHome/Window/SplitHomeShellWindowController.h"
#include "Module/SpiltHome/Window/SplitHomeWindowController.h"
#include "Module/UIStyleSheet/StartWindowController.h"
#include "MorvithSDK/Morvith.h"
#include "Platform/Bundle.h"
#include "Platform/Keychain.h"
#include "Platform/Paths.h"
#include "Platform/fake/FakeKeyValueStore.h"
#include "Platform/fake/FakeKeychain.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/MacNavigationController.h"
#include "tests/AppDelegate/ShellFakes.h"
#include "tests/integration/APITestSupport.h"
#include "tests/support/ScratchFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPointer>
#include <QTest>
#include <gmock/gmock.h>

namespace {

using Limits = std::map<std::string, std::int64_t>;

// Counts the show events of the widget it filters.
class ShowCounter final : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Show ? 1 : 0;
        return false;
    }
};

// A room delegate that only listens.
class Listener final : public StreamerDelegate, public ControllerConnectRoomDelegate {};

class ProgramWiring : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        Paths::setRootForTesting(scratch.path());
        Keychain::setShared(keychain);
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        KeyValueStore::setOpener(stores.opener());
        PageEventSentManager::resetSharedForTesting();
        HomePushActions::shared() = {};
        SpiltHomeDeviceData::shared().clearData();
        signIn();
        StatisticsEvent::setReportObserver([this](std::string_view id, const std::vector<StatisticsParam>& params) {
            std::string line(id);
            for (const auto& param : params) {
                if (const auto* text = param.value.text())
                    line += " " + param.key.rawValue + "=" + *text;
            }
            reports.push_back(line);
        });
    }
    void TearDown() override {
        StatisticsEvent::setReportObserver(nullptr);
        delegate.reset();
        testLoop().drain();
        SpiltHomeDeviceData::shared().clearData();
        PageEventSentManager::resetSharedForTesting();
        KeyValueStore::setOpener(nullptr);
        Keychain::setShared(nullptr);
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        Paths::setRootForTesting({});
        APIIntegrationTest::TearDown();
    }

    // The program's services with the parts that need the whole process (engine, crash reporter, key-value root)
    // left out; `keep` names the analytics entries kept as the program made them, the others are dropped.
    void makeDelegate(const std::function<void(ShellAnalytics&, const ShellAnalytics&)>& keep) {
        services = ProgramServices::make(scratch / "install/Velkor", [this] { return delegate; });
        services.engine = {};
        services.crashReporter.reset();
        services.setupFeedback = nullptr;
        services.initializeKeyValueStoreRoot = nullptr;
        services.persistBeforeExit = nullptr;
        services.programDataFolder = scratch / "data";
        const ShellAnalytics program = services.analytics;
        services.analytics = {};
        keep(services.analytics, program);
        delegate = std::make_shared<AppDelegate>(app, services);
    }

    // Members in the rooms this computer asked for as its own, by whatever device id it had then.
    static size_t homeRoomMembers() {
        size_t members = 0;
        if (SignalBroker* broker = DevServiceSignaling::broker()) {
            for (const auto& room : sharedDevService().hook().account().homeRooms)
                members += broker->members(room).controlled;
        }
        return members;
    }

    size_t requestsTo(const std::string& path) const {
        size_t count = 0;
        for (const auto& request : sharedDevService().hook().requests())
            count += request.path == path ? 1 : 0;
        return count;
    }
    // Every event the event service received, as the JSON text of its batch entry.
    std::string receivedEvents() const {
        std::string all;
        for (const auto& body :
             DevServiceAnalytics::received(sharedDevService().hook(), DevServiceAnalytics::kBatchPath))
            all += body + "\n";
        return all;
    }
    // Sends what the event library holds and waits (real time) for the event to arrive.
    bool eventArrived(const std::string& name) {
        Morvith::flush();
        return testLoop().runUntil(
            [&] { return receivedEvents().find("\"event\":\"" + name + "\"") != std::string::npos; },
            std::chrono::seconds(20));
    }

    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    FakeKeyValueStores stores;
    std::shared_ptr<FakeShellApplication> app = std::make_shared<FakeShellApplication>();
    AppDelegateServices services;
    std::shared_ptr<AppDelegate> delegate;
    std::vector<std::string> reports;
};

TEST_F(ProgramWiring, TheLaunchFetchesTheReportLimitsAndAppliesThem) {
    sharedDevService().hook().updateAccount([](DevServiceAccount& account) {
        account.appViewscreenLimit = {{"newUI_home", 2}};
        account.eventReportLimit = {{"paste_files", 0}};
    });
    makeDelegate([](ShellAnalytics& kept, const ShellAnalytics& program) {
        kept.refreshReportLimits = program.refreshReportLimits;
    });

    delegate->reportLaunchEvents();
    ASSERT_TRUE(testLoop().runUntil([] {
        return PageEventSentManager::shared().currentPageConfig() == Limits{{"newUI_home", 2}};
    }));
    EXPECT_EQ(PageEventSentManager::shared().currentReportConfig(), (Limits{{"paste_files", 0}}));
    EXPECT_EQ(requestsTo("/api/v1/tool/configures"), 1u);

    // The service's limits now decide: "home" lost its default allowance, the new page has two a day, and the
    // event one.
    EXPECT_FALSE(StatisticsEvent::canSendEvent("$AppViewScreen", {{StatisticParamKey("$title"), std::string("home")}}));
    for (bool expected : {true, true, false})
        EXPECT_EQ(
            StatisticsEvent::canSendEvent("$AppViewScreen", {{StatisticParamKey("$title"), std::string("newUI_home")}}),
            expected);
    EXPECT_TRUE(StatisticsEvent::canSendEvent("paste_files", {}));
    EXPECT_FALSE(StatisticsEvent::canSendEvent("paste_files", {}));
}

TEST_F(ProgramWiring, TheHomeConnectionsAndTheRoomLoginReportToTheEventService) {
    ASSERT_NE(DevServiceSignaling::broker(), nullptr);
    ProgramServices::installAnalyticsSinks();
    makeDelegate([](ShellAnalytics& kept, const ShellAnalytics& program) {
        kept.setupEventLibrary = program.setupEventLibrary;
    });
    delegate->setupEventReporter();

    // The home window's own room comes up.
    auto home = SpiltHomeConnectionViewModel::make();
    ASSERT_TRUE(testLoop().runUntil([&] { return home->state() == SpiltHomeConnectionState::normal; },
                                    std::chrono::seconds(10)));
    home->closeAll();
    home.reset();
    ASSERT_TRUE(eventArrived("connect_signaling_success"));
    EXPECT_THAT(receivedEvents(), testing::HasSubstr(R"({"event":"connect_signaling","extra":{})"));

    // The service refuses the next room, with details the extra text joins.
    sharedDevService().hook().addFault(
        {DevServiceFault::Kind::reply, "/api/v1/room/create", 0, 200,
         R"({"code":5001,"msg":"no room","data":{"detail":[{"loc":["body"],"msg":"full","type":"quota"}]}})", 1});
    auto refused = SpiltHomeConnectionViewModel::make();
    ASSERT_TRUE(testLoop().runUntil([&] { return refused->state() == SpiltHomeConnectionState::error; },
                                    std::chrono::seconds(10)));
    refused->closeAll();
    ASSERT_TRUE(eventArrived("connect_signaling_fail"));
    const std::string failed = receivedEvents().substr(receivedEvents().find(R"("event":"connect_signaling_fail")"));
    EXPECT_THAT(failed, testing::HasSubstr(R"("code":5001)"));
    EXPECT_THAT(failed, testing::HasSubstr(R"("msg":"no room")"));
    EXPECT_THAT(failed, testing::HasSubstr(R"("customMessage":"create room fail (get token fail) ")"));
    EXPECT_THAT(failed, testing::HasSubstr(R"("msg0":"full")"));

    // A room of one of the account's devices logs in; one of a device the account does not have does not.
    auto listener = std::make_shared<Listener>();
    auto room = ControllerConnectRoom::make("dev-win-01", ControllerConnectRoomType::control, std::nullopt);
    auto login = room->loginRoom(false, listener);
    ASSERT_TRUE(testLoop().runUntil([&] { return !login.isPending(); }, std::chrono::seconds(10)));
    auto stranger = ControllerConnectRoom::make("dev-nobody", ControllerConnectRoomType::control, std::nullopt);
    auto refusedLogin = stranger->loginRoom(false, listener);
    ASSERT_TRUE(testLoop().runUntil([&] { return !refusedLogin.isPending(); }, std::chrono::seconds(10)));
    ASSERT_TRUE(login.value());
    ASSERT_TRUE(refusedLogin.error());
    ASSERT_TRUE(eventArrived("connect_self_device_success"));
    ASSERT_TRUE(eventArrived("connect_self_device_fail"));
    EXPECT_THAT(receivedEvents(),
                testing::HasSubstr(R"({"event":"connect_self_device_success","extra":{"device_id":"dev-win-01"})"));
    EXPECT_THAT(receivedEvents(),
                testing::HasSubstr(R"({"event":"connect_self_device_fail","extra":{"device_id":"dev-nobody"})"));
    room->exitRoom("test over");
    stranger->exitRoom("test over");
}

TEST_F(ProgramWiring, OpeningTheHomeWindowReportsItsPageViews) {
    InterfaceProgramWiring::install(*qApp);
    PageEventSentManager::shared().saveConfig({{"newUI_home", -1}});
    AppDelegateServices wired;
    SplitHomeProgramWiring::installServices(wired);
    auto home = wired.makeHomeWindowController();
    home->showWindow();

    ASSERT_TRUE(testLoop().runUntil(
        [&] { return std::ranges::count(reports, std::string("$AppViewScreen $title=newUI_home")) > 0; },
        std::chrono::seconds(10)))
        << testing::PrintToString(reports);
    // The report passed the limits and was counted, under its page and as a page view.
    const auto pages = stores.store(PageEventSentManager::kPageStoreID);
    EXPECT_GE(pages->int32Value("Number_newUI_home").value_or(0), 1);

    // The sidebar's other pages report theirs as they appear.
    auto* shell = dynamic_cast<SplitHomeShellWindowController*>(home.get());
    ASSERT_TRUE(shell && shell->home());
    shell->home()->contentVC()->showPage({SwitchDeviceItemRootType::allDevice, nullptr});
    shell->home()->contentVC()->showPage({SwitchDeviceItemRootType::assistance, nullptr});
    EXPECT_TRUE(testLoop().runUntil([&] {
        return std::ranges::count(reports, std::string("$AppViewScreen $title=newUI_device_list")) > 0 &&
               std::ranges::count(reports, std::string("$AppViewScreen $title=newUI_assistance")) > 0;
    })) << testing::PrintToString(reports);
    shell->closeHomeConnection();
    home->close();
}

// While the launch waits for its update check, the root window's images are drawn ahead: the window then built for
// the sign-in state, the home window with a stored token and the sign-in window without, draws none of its own.
TEST_F(ProgramWiring, TheRootWindowFindsItsImagesDrawnAhead) {
    InterfaceProgramWiring::install(*qApp);
    makeDelegate([](ShellAnalytics&, const ShellAnalytics&) {});
    SplitHomeProgramWiring::installServices(services);
    delegate = std::make_shared<AppDelegate>(app, services);
    for (const bool signedIn : {true, false}) {
        SCOPED_TRACE(signedIn ? "home window" : "sign-in window");
        if (signedIn)
            UserManager::shared().token.set("demo-token");
        else
            UserManager::shared().clearSignedInUser();
        QPixmapCache::clear();
        const int before = assetImageDrawCount();
        delegate->prepareRootWindow();
        const int prepared = assetImageDrawCount();
        EXPECT_GT(prepared, before);
        delegate->setupRootWindow(false);
        ASSERT_TRUE(delegate->windowController);
        EXPECT_EQ(delegate->windowController->isHomeWindowControllerKind(), signedIn);
        EXPECT_EQ(assetImageDrawCount(), prepared);
    }
    delegate->windowController->close();
}

// The root window is built while the launch waits for its update check, hidden: the answer shows that window, not
// another. When the sign-in state changed meanwhile, the window built ahead goes unseen and the right one is built.
TEST_F(ProgramWiring, TheRootWindowBuiltDuringTheWaitIsTheOneShownOrGoesUnseen) {
    InterfaceProgramWiring::install(*qApp);
    makeDelegate([](ShellAnalytics&, const ShellAnalytics&) {});
    SplitHomeProgramWiring::installServices(services);
    const auto topLevels = [] {
        QList<QPointer<QWidget>> widgets;
        for (QWidget* widget : QApplication::topLevelWidgets())
            widgets.push_back(widget);
        return widgets;
    };
    const auto added = [&](const QList<QPointer<QWidget>>& before) {
        QList<QPointer<QWidget>> result;
        for (const auto& widget : topLevels()) {
            if (!before.contains(widget))
                result.push_back(widget);
        }
        return result;
    };

    for (const bool signsOutMeanwhile : {false, true}) {
        SCOPED_TRACE(signsOutMeanwhile ? "signed out during the wait" : "signed-in state kept");
        UserManager::shared().clearSignedInUser();
        if (signsOutMeanwhile)
            UserManager::shared().token.set("demo-token");
        app = std::make_shared<FakeShellApplication>();
        delegate = std::make_shared<AppDelegate>(app, services);
        const auto before = topLevels();
        delegate->prepareRootWindow();
        const auto prepared = added(before);
        ASSERT_EQ(prepared.size(), 1);
        EXPECT_FALSE(prepared.front()->isVisible());
        ShowCounter shows;
        prepared.front()->installEventFilter(&shows);
        EXPECT_FALSE(delegate->windowController && delegate->windowController->window());

        if (signsOutMeanwhile) {
            ASSERT_TRUE(testLoop().runUntil([] { return homeRoomMembers() == 1; }));
            UserManager::shared().clearSignedInUser();
        }
        delegate->setupRootWindow(false);
        ASSERT_TRUE(delegate->windowController);
        EXPECT_FALSE(delegate->windowController->isHomeWindowControllerKind());
        delegate->showWindows(false);
        testLoop().drain();
        QApplication::processEvents();
        const auto shown = added(before);
        if (signsOutMeanwhile) {
            // The home window built ahead was never on screen, and its room does not stay behind; the sign-in
            // window is on screen.
            EXPECT_EQ(shows.count, 0);
            EXPECT_TRUE(testLoop().runUntil([] { return homeRoomMembers() == 0; }))
                << "the home window built ahead is still in its room";
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_TRUE(std::ranges::any_of(shown, [&](const auto& widget) {
                return widget && widget != prepared.front() && widget->isVisible();
            }));
        } else {
            EXPECT_EQ(shown, prepared);
            EXPECT_TRUE(prepared.front()->isVisible());
        }
        delegate->windowController->close();
        delegate.reset();
        testLoop().drain();
    }
}

// A quit while the launch still waits for its update check, signed in: the home window built meanwhile has its own
// room on the service, and the quit takes it out of that room as it does the home window once shown.
TEST_F(ProgramWiring, AQuitDuringTheUpdateCheckTakesTheHomeWindowBuiltAheadOutOfItsRoom) {
    InterfaceProgramWiring::install(*qApp);
    makeDelegate([](ShellAnalytics&, const ShellAnalytics&) {});
    SplitHomeProgramWiring::installServices(services);
    ProgramServices::shareHTTPClient();
    UserManager::shared().token.set("demo-token");
    UserManager::shared().userID.set("10001");
    sharedDevService().hook().addFault(
        {.kind = DevServiceFault::Kind::delay, .path = "/api/v1/release/fetch/update/force", .seconds = 120});
    delegate = std::make_shared<AppDelegate>(app, services);
    delegate->applicationDidFinishLaunching({"Velkor"});
    delegate->prepareRootWindow();

    ASSERT_NE(DevServiceSignaling::broker(), nullptr);
    ASSERT_TRUE(testLoop().runUntil([&] { return homeRoomMembers() == 1; }));
    ASSERT_EQ(sharedDevService().hook().heldRequests(), 1u) << "the update check was answered: the test shows nothing";
    EXPECT_FALSE(delegate->windowController && delegate->windowController->window());

    EXPECT_EQ(delegate->applicationShouldTerminate(), AppDelegate::TerminateReply::later);
    ASSERT_TRUE(testLoop().runUntil([&] { return !app->terminateReplies.empty(); }));
    EXPECT_TRUE(testLoop().runUntil([&] { return homeRoomMembers() == 0; }, std::chrono::seconds(10)))
        << "the home window built ahead is still in its room after the quit";
    sharedDevService().hook().releaseDelayed();
    delegate.reset();
    testLoop().drain();
}

// The launch as main() runs it, with its connection to the service made ahead: the launch's requests held behind the
// update check still arrive, and the check's outcome decides the first window.
// No update: the root window is shown. An update: the updater starts and nothing is shown. A check that fails
// every time: three checks 2 s apart, then the root window is shown.
TEST_F(ProgramWiring, WithItsConnectionMadeAheadTheUpdateCheckStillDecidesTheFirstWindow) {
    enum class Outcome { noUpdate, update, failure };
    const std::string check = "/api/v1/release/fetch/update/force";
    InterfaceProgramWiring::install(*qApp);
    const auto updater = scratch / "install/VelkorUpdater";
    ScratchFolder::write(updater, "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(updater, std::filesystem::perms::owner_all);
    ProgramServices::shareHTTPClient();

    for (const Outcome outcome : {Outcome::noUpdate, Outcome::update, Outcome::failure}) {
        SCOPED_TRACE(outcome == Outcome::noUpdate ? "no update" : outcome == Outcome::update ? "update" : "failure");
        resetDevService();
        if (outcome == Outcome::update) {
            sharedDevService().hook().updateAccount([](DevServiceAccount& account) {
                account.release =
                    DevServiceRelease{sharedDevService().address() + "/Velkor.tar.gz", "abc123", "9.9.9", 99, {"a"}};
            });
        } else if (outcome == Outcome::failure) {
            sharedDevService().hook().addFault({.kind = DevServiceFault::Kind::notJSON, .path = check, .times = 3});
        }
        app = std::make_shared<FakeShellApplication>();
        makeDelegate([](ShellAnalytics&, const ShellAnalytics&) {});
        SplitHomeProgramWiring::installServices(services);
        delegate = std::make_shared<AppDelegate>(app, services);

        ProgramServices::prepareServiceConnection();
        delegate->applicationDidFinishLaunching({"Velkor"});

        if (outcome == Outcome::failure) {
            // The clock moves on a little at a time while the service answers in real time: each check after a
            // failure comes no sooner than 2 s of the clock later.
            for (size_t attempt = 2; attempt <= 3; ++attempt) {
                ASSERT_TRUE(testLoop().runUntil([&] { return requestsTo(check) == attempt - 1; }));
                double advanced = 0;
                while (requestsTo(check) < attempt && advanced < 30) {
                    (void)testLoop().runUntil([] { return false; }, std::chrono::milliseconds(5));
                    testLoop().advance(0.1);
                    advanced += 0.1;
                }
                EXPECT_EQ(requestsTo(check), attempt);
                EXPECT_GE(advanced, 2.0 - 1e-9);
            }
        }
        ASSERT_TRUE(
            testLoop().runUntil([&] { return app->activations > 0 || app->policy == ActivationPolicy::accessory; }));
        testLoop().drain();

        EXPECT_EQ(requestsTo(check), outcome == Outcome::failure ? 3u : 1u);
        // The launch's requests held behind the check all reach the service; the check let them go (without an
        // update the clock never moved, so the hold's limit did not). Which of them the service reads first is
        // not fixed here: they may go out on connections kept from before at once after the check is written.
        ASSERT_TRUE(testLoop().runUntil([&] {
            return requestsTo("/api/v1/device/macos/init") == 1 && requestsTo("/api/v1/device/wake_on_lan/info") == 1;
        }));
        ASSERT_TRUE(delegate->windowController);
        ShellWindow* window = delegate->windowController->window();
        ASSERT_TRUE(window);
        if (outcome == Outcome::update) {
            EXPECT_EQ(app->activations, 0);
            EXPECT_EQ(app->policy, ActivationPolicy::accessory);
            EXPECT_FALSE(window->isVisible());
        } else {
            EXPECT_EQ(app->activations, 1);
            EXPECT_EQ(app->policy, ActivationPolicy::regular);
            EXPECT_TRUE(window->isVisible());
        }
        delegate->windowController->close();
        delegate.reset();
        testLoop().drain();
    }
}

TEST_F(ProgramWiring, AChosenLanguagesFolderGivesItsTexts) {
    // A resource folder like the installed one, with a language folder that translates one text.
    const auto resources = scratch / "resources";
    ScratchFolder::write(resources / "zh-Hans.lproj/Localizable.strings",
                         "/* One text of the sign-in page. */\n"
                         "\"VelkorLoginView.Google.Button.title\" = \"使用 Google 继续\";\n");
    const auto previous = Bundle::main();
    auto bundle = std::make_shared<Bundle>(BundleInfo{previous->bundleIdentifier(), previous->versionName(),
                                                      previous->versionCode(), previous->productLine(), resources});
    Bundle::setMain(bundle);
    ProgramServices::installLanguageLookup();
    makeDelegate([](ShellAnalytics&, const ShellAnalytics&) {});

    services.languageHelper->setLanguage(LanguageType::simplifiedChinese);
    auto page = makeSignInRootPage(ProductLineType::velkor);
    QWidget* view = page->view();
    QStringList shown;
    for (auto* button : view->findChildren<QAbstractButton*>())
        shown << button->text();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("使用 Google 继续"))) << shown.join("|").toStdString();
    // Texts the language does not have stay English.
    EXPECT_EQ(Localizable::Alert::yes(), *LocalizedTable::builtInText("Alert.yes"));

    services.languageHelper->setLanguage(LanguageType::english);
    EXPECT_EQ(Localizable::VelkorLoginView::Google::Button::title(), "Continue with Google");
    Bundle::setMain(previous);
    LocalizedTable::setLanguageLookup({});
}

TEST_F(ProgramWiring, EscapeLeavesATextFieldOfTheStartWindow) {
    InterfaceProgramWiring::install(*qApp);
    // The start window as main() builds it, here for the product line that signs in with a phone number.
    auto stack = std::make_shared<Ruvane::MacNavigationController>(makeSignInRootPage(ProductLineType::national));
    auto* window = new StartWindowController(stack);
    window->showWindow();
    QLineEdit* field = nullptr;
    for (auto* candidate : window->window()->findChildren<QLineEdit*>()) {
        if (candidate->isVisible() && !candidate->isReadOnly())
            field = candidate;
    }
    ASSERT_NE(field, nullptr);
    QApplication::setActiveWindow(field->window());
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());

    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(field->hasFocus());
    delete window;
}

} // namespace
