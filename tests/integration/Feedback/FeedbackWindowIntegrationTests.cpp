// The feedback window as the program opens it: the program's services and wiring, its feedback host asking
// DevService for the token, and the portal's web view on loopback.

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/AppSettingProgramWiring.h"
#include "AppDelegate/ProgramServices.h"
#include "Common/Common/AppInfo.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserManager.h"
#include "Platform/Keychain.h"
#include "Platform/Paths.h"
#include "Platform/fake/FakeKeychain.h"
#include "Quillet/Classes/WebView/FeedbackEmptyView.h"
#include "Quillet/Classes/WebView/FeedbackWebViewController.h"
#include "Quillet/Quillet.h"
#include "tests/AppDelegate/ShellFakes.h"
#include "tests/integration/APITestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

constexpr char kTokenPath[] = "/api/v1/tool/feedback_3rd/configure";

// Runs the Qt event loop and the main queue together until the condition holds (real time: the page and the
// service work in other processes and threads).
bool pumpUntil(const std::function<bool()>& done, int limitMs = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        testLoop().runUntil([] { return false; }, std::chrono::milliseconds(5));
    }
    return true;
}

Quillet::FeedbackWebViewController* openPortal() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            if (auto* portal = top->findChild<Quillet::FeedbackWebViewController*>())
                return portal;
    return nullptr;
}

class FeedbackWindowTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        Paths::setRootForTesting(scratch.path());
        Keychain::setShared(keychain);
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        AppInfo::resetForTesting();
        ProgramServices::shareHTTPClient();
        auto services = ProgramServices::make(scratch / "install/Velkor", [] { return AppDelegate::shared(); });
        services.engine = {};
        services.crashReporter.reset();
        services.initializeKeyValueStoreRoot = nullptr;
        services.persistBeforeExit = nullptr;
        services.programDataFolder = scratch / "data";
        services.analytics = {};
        AppSettingProgramWiring::installServices(services);
        delegate = std::make_shared<AppDelegate>(app, services);
        AppDelegate::setShared(delegate);
        Quillet::Quillet::shared() = std::make_shared<Quillet::Quillet>();
        delegate->setupFeedback();
    }
    void TearDown() override {
        for (QWidget* top : QApplication::topLevelWidgets())
            top->close();
        pumpUntil([] { return false; }, 200);
        AppDelegate::setShared(nullptr);
        delegate.reset();
        Keychain::setShared(nullptr);
        Paths::setRootForTesting({});
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        APIIntegrationTest::TearDown();
    }

    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    std::shared_ptr<FakeShellApplication> app = std::make_shared<FakeShellApplication>();
    std::shared_ptr<AppDelegate> delegate;
};

TEST_F(FeedbackWindowTest, ARefusedTokenShowsTheErrorViewAndItsRetryLoadsThePortalOnceTheServiceAnswers) {
    auto& hook = sharedDevService().hook();
    // The service refuses to hand out a feedback token.
    hook.addFault({.kind = DevServiceFault::Kind::reply,
                   .path = kTokenPath,
                   .status = 200,
                   .body = R"({"code":4040,"msg":"no feedback token"})"});
    delegate->openAutoManagedWindow("FeedbackWindowController");
    Quillet::FeedbackWebViewController* portal = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (portal = openPortal()) != nullptr; }));
    ASSERT_TRUE(pumpUntil([&] { return portal->isShowingError(); }));

    // The image, the text and the button, each shown and inside the window.
    auto& error = portal->errorEmptyView();
    QLabel* image = error.reloadButtonImage();
    QLabel* title = error.reloadButtonTitle();
    QAbstractButton* retry = error.retryButton();
    ASSERT_NE(retry, nullptr);
    EXPECT_FALSE(image->pixmap().isNull());
    EXPECT_FALSE(title->text().isEmpty());
    const QRect area = portal->rect();
    for (QWidget* part : {static_cast<QWidget*>(image), static_cast<QWidget*>(title), static_cast<QWidget*>(retry)}) {
        EXPECT_TRUE(part->isVisible());
        const QRect placed(part->mapTo(portal, QPoint(0, 0)), part->size());
        EXPECT_TRUE(area.contains(placed)) << part->metaObject()->className();
        EXPECT_GT(placed.height(), 0);
    }
    // Top to bottom: image, text, button.
    EXPECT_LT(image->mapTo(portal, QPoint(0, 0)).y(), title->mapTo(portal, QPoint(0, 0)).y());
    EXPECT_LT(title->mapTo(portal, QPoint(0, 0)).y(), retry->mapTo(portal, QPoint(0, 0)).y());
    EXPECT_FALSE(portal->webPageRequest());
    std::filesystem::create_directories(VELKOR_SCREENSHOT_FOLDER);
    portal->window()->grab().save(QStringLiteral(VELKOR_SCREENSHOT_FOLDER "/feedback_error_view.png"));

    // The service answers again: the retry asks for a new token and loads the portal.
    hook.clearFaults();
    hook.clearRequests();
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return portal->isShowingPage() && portal->didLoadedAtFirst(); }));
    EXPECT_FALSE(portal->isShowingError());
    EXPECT_EQ(portal->webPageRequest(), sharedDevService().address() + "/portal/main");
    size_t tokenRequests = 0;
    for (const auto& request : hook.requests())
        tokenRequests += request.path == kTokenPath;
    EXPECT_GE(tokenRequests, 1u);
}

} // namespace
