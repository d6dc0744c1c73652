// The two sign-outs of the running program, assembled through the program's own wiring (the root-window factories,
// the home and settings wiring, the refused-token sign-out) against DevService: from the home window's user
// popover, and after a deleted account's alert. Each builds one sign-in window, which reports "login_show" once.
#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/AppSettingProgramWiring.h"
#include "AppDelegate/QtShellApplication.h"
#include "AppDelegate/SplitHomeProgramWiring.h"
#include "Common/Common/ProgramContext.h"
#include "Common/Common/Tracker/TrackProtocol.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserManager.h"
#include "Common/UI/AutoManagedWindowController.h"
#include "Common/UI/QtShellWindow.h"
#include "Common/UI/QtWindowController.h"
#include "Module/AppSetting/View/DeleteAccountView.h"
#include "Module/AppSetting/ViewController/AppSettingViewController.h"
#include "Module/AppSetting/ViewModel/DeleteAccountViewModel.h"
#include "Module/AppSetting/Window/AppSettingWindowController.h"
#include "Module/FileTransfer/Window/FileTransferShellWindowController.h"
#include "Module/FileTransfer/Window/FileTransferWindowController.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "Module/SpiltHome/View/SplitHomeUserView.h"
#include "Pindle/Base/PindleAppConfig.h"
#include "Pindle/Core/NetworkManager.h"
#include "Pindle/Core/Pindle.h"
#include "Platform/Keychain.h"
#include "Platform/Paths.h"
#include "Platform/fake/FakeKeychain.h"
#include "tests/integration/APITestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

namespace {

// Counts the sign-in windows that come on screen, by the controller the program gave them.
class SignInWindowCounter final : public QObject {
public:
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && widget && widget->isWindow() &&
            QtShellWindow::of(widget)->windowControllerTypeName() == "StartWindowController")
            ++shown;
        return false;
    }
};

class SignOutWiring : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        Paths::setRootForTesting(scratch.path());
        Keychain::setShared(keychain);
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        signIn();
        UserManager::shared().token.set(*token);
        UserManager::shared().userID.set(*userID);

        // The analytics library as the program sets it up, sending nowhere; its log tells every event pushed.
        Pindle::Pindle::turnOffExceptionHandler();
        Pindle::Pindle::resetForTesting();
        Pindle::NetworkManagerBase::setTransport(nullptr);
        TrackProtocol::setupPindle();
        Pindle::Pindle::appConfig()->setCustomLogger([this](const std::string& line) { pindleLog.push_back(line); });

        AppDelegateServices services;
        services.userManager = &UserManager::shared();
        services.keyValueStorage = &KeyValueStorageManager::shared();
        SplitHomeProgramWiring::installServices(services);
        AppSettingProgramWiring::installServices(services);
        shell = std::make_shared<QtShellApplication>();
        delegate = std::make_shared<AppDelegate>(shell, std::move(services));
        AppDelegate::setShared(delegate);
        shell->setDelegate(delegate);
        AutoManagedWindowController::setRegistry(shell.get());
        LoginManager::installRefusedTokenSignOut();
        SplitHomeProgramWiring::connect(delegate);
        AppSettingProgramWiring::connect(delegate);
        qApp->installEventFilter(&counter);

        delegate->setupRootWindow(true);
        ASSERT_EQ(delegate->windowController->typeName(), "SplitHomeWindowController");
    }
    void TearDown() override {
        qApp->removeEventFilter(&counter);
        if (delegate)
            delegate->closeAllUserWindows({});
        AutoManagedWindowController::setRegistry(nullptr);
        AppDelegate::setShared(nullptr);
        delegate.reset();
        shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        Pindle::Pindle::resetForTesting();
        Keychain::setShared(nullptr);
        Paths::setRootForTesting({});
        APIIntegrationTest::TearDown();
    }

    // Runs the loop and the manual clock past the sign-out's polling of the closing windows and the replacement of
    // the root window.
    void settleSignOut() {
        ASSERT_TRUE(testLoop().runUntil([&] {
            QApplication::processEvents();
            return delegate->windowController->typeName() == "StartWindowController";
        }));
        for (int i = 0; i < 40; ++i) {
            testLoop().advance(0.1);
            QApplication::processEvents();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The toolkit reports the last window closed only while its event loop runs, as the program's does.
    static void insideEventLoop(const std::function<void()>& steps) {
        QTimer::singleShot(0, qApp, [&] {
            steps();
            QCoreApplication::exit(0);
        });
        QCoreApplication::exec();
    }

    [[nodiscard]] QWidget* rootWindow() const {
        auto* wrapped = dynamic_cast<QtWindowController*>(delegate->windowController.get());
        return wrapped && wrapped->controller() ? wrapped->controller()->window() : nullptr;
    }

    [[nodiscard]] size_t loginShows() const {
        return std::count_if(pindleLog.begin(), pindleLog.end(), [](const std::string& line) {
            return line.find("[Event][login_show]") != std::string::npos;
        });
    }

    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    std::shared_ptr<QtShellApplication> shell;
    std::shared_ptr<AppDelegate> delegate;
    SignInWindowCounter counter;
    std::vector<std::string> pindleLog;
};

TEST_F(SignOutWiring, TheHomePopoversSignOutShowsOneSignInWindow) {
    SplitHomeUserView popover;
    popover.requestLogout();
    settleSignOut();

    EXPECT_FALSE(UserManager::shared().token.get());
    EXPECT_EQ(counter.shown, 1);
    EXPECT_EQ(loginShows(), 1u);
}

TEST_F(SignOutWiring, ADeletedAccountsSignOutShowsOneSignInWindow) {
    delegate->openAutoManagedWindow("AppSettingWindowController");
    AppSettingWindowController* settings = nullptr;
    for (const auto& entry : delegate->customWindowControllers)
        if (auto* wrapped = dynamic_cast<QtWindowController*>(entry.get()))
            if (auto* found = dynamic_cast<AppSettingWindowController*>(wrapped->controller()))
                settings = found;
    ASSERT_NE(settings, nullptr);
    settings->contentVC().showDeleteAccountWindow();
    auto* deletion = settings->contentVC().deleteAccountWindow();
    ASSERT_NE(deletion, nullptr);
    DeleteAccountView* view = nullptr;
    for (QWidget* child : deletion->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<DeleteAccountView*>(child))
            view = found;
    ASSERT_NE(view, nullptr);
    view->viewModel().verificationCode = "123456";
    view->viewModel().hasConfirmedInformation = true;
    view->viewModel().confirmDeletion();

    // The success alert; its button ends in the sign-out.
    QMessageBox* alert = nullptr;
    ASSERT_TRUE(testLoop().runUntil([&] {
        QApplication::processEvents();
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                alert = box;
        return alert != nullptr;
    }));
    ASSERT_FALSE(alert->buttons().isEmpty());
    alert->buttons().front()->click();
    settleSignOut();

    EXPECT_FALSE(UserManager::shared().token.get());
    EXPECT_EQ(counter.shown, 1);
    EXPECT_EQ(loginShows(), 1u);
    EXPECT_TRUE(delegate->customWindowControllers.empty());
}

// "Quit when the window closes": the program swaps its root window on sign-in and sign-out, and neither is the
// user closing the last window.
TEST_F(SignOutWiring, WithTheQuitSettingSignOutAndSignInKeepTheProgramRunning) {
    KeyValueStorageManager::shared().closeImmediately.set(true);
    insideEventLoop([&] {
        SplitHomeUserView popover;
        popover.requestLogout();
        settleSignOut();
        EXPECT_FALSE(delegate->willTerminal) << "ended at sign-out";
        ASSERT_EQ(delegate->windowController->typeName(), "StartWindowController");
        ASSERT_NE(rootWindow(), nullptr);
        EXPECT_TRUE(rootWindow()->isVisible());

        // What a successful sign-in does once the user is stored.
        UserManager::shared().token.set(*token);
        UserManager::shared().userID.set(*userID);
        ProgramContext::current()->setupRootWindow(true);
        QApplication::processEvents();
        EXPECT_FALSE(delegate->willTerminal) << "ended at sign-in";
        ASSERT_EQ(delegate->windowController->typeName(), "SplitHomeWindowController");
        ASSERT_NE(rootWindow(), nullptr);
        EXPECT_TRUE(rootWindow()->isVisible());
    });
}

TEST_F(SignOutWiring, WithTheQuitSettingTheUsersCloseOfTheLastWindowStillEndsTheProgram) {
    KeyValueStorageManager::shared().closeImmediately.set(true);
    insideEventLoop([&] {
        SplitHomeUserView popover;
        popover.requestLogout();
        settleSignOut();
        ASSERT_FALSE(delegate->willTerminal);
        ASSERT_NE(rootWindow(), nullptr);
        // The sign-in window's own close button.
        rootWindow()->close();
        EXPECT_TRUE(delegate->willTerminal);
    });
}

// The home window closed while the setting was off, a file-transfer window the last one: the service refusing the
// token closes it as the program's own close, which is not the user closing the last window.
TEST_F(SignOutWiring, WithTheQuitSettingARefusedTokensSignOutFromTheLastTransferWindowKeepsTheProgramRunning) {
    insideEventLoop([&] {
        auto* transfers = new FileTransferWindowController(std::nullopt, FileTransferWindowProgram{});
        delegate->fileWindowController.push_back(std::make_shared<FileTransferShellWindowController>(transfers));
        transfers->showWindow();
        ASSERT_TRUE(testLoop().runUntil([&] {
            QApplication::processEvents();
            return transfers->window()->isVisible();
        }));
        ASSERT_NE(rootWindow(), nullptr);
        rootWindow()->close();
        QApplication::processEvents();
        ASSERT_FALSE(delegate->willTerminal);
        // Turned on since, in the settings window.
        KeyValueStorageManager::shared().closeImmediately.set(true);

        UserManager::shared().signOutForRefusedToken();
        settleSignOut();
        EXPECT_FALSE(delegate->willTerminal) << "ended at sign-out";
        EXPECT_TRUE(delegate->fileWindowController.empty());
        ASSERT_NE(rootWindow(), nullptr);
        EXPECT_TRUE(rootWindow()->isVisible());
    });
}

} // namespace
