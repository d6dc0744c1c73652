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
#include "Quillet/FeedbackRequestModels.h"
#include "Quillet/Quillet.h"
#include "tests/AppDelegate/ShellFakes.h"
#include "tests/integration/APITestSupport.h"
#include "tests/support/ScratchFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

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

// The portal as far as the log request needs it: the program's feedback host never looks at it.
class QuietPortal final : public Quillet::FeedbackPortalController {
public:
    const Quillet::FeedbackPath& feedbackPath() const override { return path; }
    Quillet::FeedbackWindow* feedbackWindow() override { return nullptr; }
    void evaluateScript(const std::string&) override {}
    void makeWebViewOpaque() override {}
    Quillet::FeedbackPath path = Quillet::FeedbackPath::home();
};

// A whole zip archive: a local header first and the end record last.
bool isWholeZip(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.size() >= 22 && bytes.compare(0, 4, "PK\x03\x04") == 0 &&
           bytes.compare(bytes.size() - 22, 4, "PK\x05\x06") == 0;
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

// The portal sits on the window's bottom edge, under the title bar's band, and a drag on that band moves the window.
TEST_F(FeedbackWindowTest, ThePortalSitsOnTheBottomEdgeAndADragOnTheBandAboveMovesTheWindow) {
    delegate->openAutoManagedWindow("FeedbackWindowController");
    Quillet::FeedbackWebViewController* portal = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (portal = openPortal()) != nullptr; }));
    QWidget* window = portal->window();
    const QRect placed(portal->mapTo(window, QPoint(0, 0)), portal->size());
    EXPECT_EQ(placed, QRect(0, 540 - 508, 716, 508));

    const QPoint before = window->pos();
    const QPoint band(300, 10);
    const QPoint shift(40, 30);
    // The pointer's places on the screen, from where the window was when the drag began.
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, window->mapFromGlobal(origin + at), origin + at, button, held, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    };
    send(QEvent::MouseButtonPress, band, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, band + shift / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, band + shift, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, band + shift, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(window->pos() - before, shift);
}

TEST_F(FeedbackWindowTest, OverlappingLogRequestsGetArchivesOfTheirOwnThatLastAsLongAsTheLibraryHoldsThem) {
    namespace fs = std::filesystem;
    for (int i = 0; i < 40; ++i)
        ScratchFolder::write(fs::path(delegate->streamerLogPath) / ("part." + std::to_string(i) + ".txt"),
                             std::string(20000, 'x'));
    ScratchFolder::write(fs::path(delegate->controlledLogPath) / "connection_log.1.txt", "controlled side");
    auto source = Quillet::Quillet::shared()->dataSource.lock();
    ASSERT_TRUE(source);
    QuietPortal portal;
    std::optional<Quillet::FeedbackLogFiles> first, second;
    source->logFileModels(portal, [&](Quillet::FeedbackLogFiles files) { first = std::move(files); });
    source->logFileModels(portal, [&](Quillet::FeedbackLogFiles files) { second = std::move(files); });
    ASSERT_TRUE(pumpUntil([&] { return first && second; }));

    std::set<std::string> archives;
    for (const auto* files : {&*first, &*second}) {
        ASSERT_GE(files->size(), 2u);
        for (const auto& record : {(*files)[files->size() - 2], files->back()}) {
            const fs::path archive = Quillet::filePath(record->fileUrl).value_or(record->fileUrl);
            archives.insert(archive.string());
            EXPECT_TRUE(isWholeZip(archive)) << archive;
        }
    }
    EXPECT_EQ(archives.size(), 4u);

    // The upload is done with the records, whichever way it ended: nothing of either request is left.
    first.reset();
    second.reset();
    ASSERT_TRUE(pumpUntil([&] {
        for (const auto& archive : archives)
            if (fs::exists(archive))
                return false;
        return true;
    }));
    for (const auto& entry : fs::recursive_directory_iterator(delegate->logPath))
        EXPECT_NE(entry.path().extension(), ".zip") << entry.path();
}

} // namespace
