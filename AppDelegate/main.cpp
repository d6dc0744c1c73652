#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/AppSettingProgramWiring.h"
#include "AppDelegate/ControlDeviceProgramWiring.h"
#include "AppDelegate/FileTransferProgramWiring.h"
#include "AppDelegate/InterfaceProgramWiring.h"
#include "AppDelegate/ProgramServices.h"
#include "AppDelegate/ProgramServicesInput.h"
#include "AppDelegate/ProgramServicesMenu.h"
#include "AppDelegate/ProgramServicesStatusItem.h"
#include "AppDelegate/ProgramServicesWindows.h"
#include "AppDelegate/QtShellApplication.h"
#include "AppDelegate/SplitHomeProgramWiring.h"
#include "Common/Common/AppInfo.h"
#include "Common/Common/DeviceInfo.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/Environment.h"
#include "Common/Storage/Network/TrustStore.h"
#include "Common/Tools/FilePathUtils.h"
#include "Common/Tools/RemoteImageLoader.h"
#include "Common/UI/AutoManagedWindowController.h"
#include "Common/UI/QtWindowController.h"
#include "Module/ControlEvent/ControlEventManager.h"
#include "Module/ControlEvent/IOKitForPoint/IOKitForPointManager.h"
#include "Module/ControlEvent/View/ControlEventView.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "Module/Login/SignInRootPage.h"
#include "Module/UIStyleSheet/StartWindowController.h"
#include "Module/UIStyleSheet/UIAdaptor+Qt.h"
#include "Platform/Bundle.h"
#include "Platform/DiagnosticLog.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Paths.h"
#include "Platform/PowerEvents.h"
#include "Platform/Preferences.h"
#include "Platform/ProgramExit.h"
#include "Platform/linux/DisplayLoss.h"
#include "Platform/linux/DistributedNotifications_linux.h"
#include "Platform/linux/FilePreferences.h"
#include "Platform/linux/InotifyFileWatcher.h"
#include "Platform/linux/LinuxKeychain.h"
#include "Platform/linux/LocalPlaces_linux.h"
#include "Platform/linux/PowerEvents_linux.h"
#include "Platform/linux/QtMainQueueDriver.h"
#include "Platform/linux/QtPasteboard.h"
#include "Platform/linux/QtScreenMetrics.h"
#include "Platform/linux/QuitSignals.h"
#include "Platform/linux/SingleInstance.h"
#include "Platform/linux/SystemLog_linux.h"
#include "Resources/AssetImage.h"
#include "Ruvane/MacNavigationController.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFontDatabase>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <openssl/crypto.h>
#include <thread>
#include <unistd.h>

namespace {

std::filesystem::path runningProgram(const char* argument) {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::absolute(argument) : path;
}

} // namespace

int main(int argc, char** argv) {
    // The HTTP client's threads may still be in a handshake during exit; TLS stays up until the process is gone.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    // A second start hands the request to the running program, as a click on its icon would, and ends: before
    // anything here connects or starts a thread it would have to stop.
    SingleInstance instance("Velkor");
    if (!instance.claim()) {
        if (!instance.socketPath().isEmpty())
            return 0;
        std::error_code error;
        std::fprintf(stderr,
                     "Velkor: no private folder for the single-instance lock: %s/velkor-%u and the names after it "
                     "belong to another user or are open to others; remove them to start.\n",
                     std::filesystem::temp_directory_path(error).c_str(), ::getuid());
        return 1;
    }
    // Reading the system certificates takes a while; done beside the application's set-up, the launch's first
    // request finds them ready. The reading is over before main returns, whichever way it returns.
    const std::jthread readingCertificates = TrustStore::preload(Environment::extraCAFile());
    // The first window waits for the launch's update check: its connection to the service is made meanwhile. A
    // start at login makes no check.
    if (!AppDelegate::hasStartupArgument({argv, argv + argc}))
        ProgramServices::prepareServiceConnection();
    // Parsing the desktop's font configuration is most of what the font database costs; it has no need of the
    // display, so it runs beside the application's set-up and is over before Qt first asks for a font.
    std::jthread readingFonts([] { FcInit(); });
    // Where a Secret Service may answer, the launch's keychain read needs libsecret: it is opened meanwhile.
    const std::jthread openingSecrets = LinuxKeychain::preloadSecretLibrary();
    QApplication application(argc, argv);
    instance.listen();
    QApplication::setApplicationName("Velkor");
    QGuiApplication::setDesktopFileName(VELKOR_DESKTOP_FILE_NAME);
    installMainQueueDriver(std::make_shared<QtMainQueueDriver>());
    Preferences::setStandardFactory(
        [] { return FilePreferences::reportingStandardStore(AppSettingProgramWiring::settingsNotSaved()); });
    Pasteboard::setGeneral(std::make_shared<QtPasteboard>());
    FileWatcher::setShared(std::make_shared<InotifyFileWatcher>());
    InterfaceProgramWiring::install(application);
    ProgramServicesWindows::install();

    // The accessibility bridge connects to the session bus as the event loop starts, ahead of the launch and its
    // first window; connected meanwhile on a thread of its own, the bridge finds the connection made.
    const std::jthread connectingSessionBus([] { (void)QDBusConnection::sessionBus(); });

    const std::filesystem::path program = runningProgram(argv[0]);
    FilePathUtils::setProgramFolderName(AppInfo::bundleIdentifier());
    DeviceInfo::setScreenMetrics(primaryScreenMetrics());
    PowerEvents::setShared(std::make_shared<LinuxPowerEvents>());
    ProgramServices::installFoundation(program);
    LoginManager::installRefusedTokenSignOut();

    AppDelegateServices services = ProgramServices::make(program, [] { return AppDelegate::shared(); });
    services.setUpLogging = [] {
        LogSetup setup;
        setup.systemLog = std::make_shared<LinuxSystemLog>();
        Log::setup(std::move(setup));
        // Platform and foundation lines go to the same log.
        setDiagnosticSink([](DiagnosticLevel level, std::string_view message, const std::source_location& where) {
            if (level == DiagnosticLevel::error)
                Log::error(LogMessage(message, where));
            else if (level == DiagnosticLevel::warning)
                Log::warning(LogMessage(message, where));
            else
                Log::info(LogMessage(message, where));
        });
    };
    if (auto config = Bundle::main()->pathForResource("streamer-config", "json"))
        services.streamerConfigPath = *config;
    services.distributedNotifications = std::make_shared<LinuxDistributedNotificationCenter>(
        LinuxDistributedNotificationCenter::socketPath("Velkor"), QString());
    // The input capture's desktop: keyboard grab, raw pointer motion, cursor control and game controllers.
    ProgramServicesInput::installDesktopBackends();
    ProgramServicesInput::installGameControllers();
    LocalPlaces::setShared(std::make_shared<LinuxLocalPlaces>());
    SplitHomeProgramWiring::installServices(services);
    AppSettingProgramWiring::installServices(services);
    ProgramServicesMenu::installServices(services);
    services.makeStatusItem = [] { return ProgramServicesStatusItem::make(); };

    auto shell = std::make_shared<QtShellApplication>();
    auto delegate = std::make_shared<AppDelegate>(shell, std::move(services));
    AppDelegate::setShared(delegate);
    ControlDeviceProgramWiring::installPasteWindows(delegate);
    SplitHomeProgramWiring::connect(delegate);
    UIAdaptorQt::setMainWindowSource([] {
        UIAdaptorQt::MainWindow main;
        auto current = AppDelegate::shared();
        const auto root = current ? current->windowController : nullptr;
        main.exists = root && root->window();
        if (main.exists) {
            main.isHomeWindowKind = root->isHomeWindowControllerKind();
            if (auto* wrapped = dynamic_cast<QtWindowController*>(root.get()))
                main.controller = wrapped->controller();
        }
        return main;
    });
    ControlDeviceProgramWiring::connect(delegate);
    FileTransferProgramWiring::connect(delegate);
    RemoteImageLoader::shared().setClient(ProgramServices::httpClient());
    RemoteImageLoader::shared().setDiskCacheFolder(Paths::caches() / "Images");
    AppSettingProgramWiring::connect(delegate);
    shell->setDelegate(delegate);
    AutoManagedWindowController::setRegistry(shell.get());
    shell->onFirstWindowShown = [] { Log::info("Start-up: first window shown"); };
    instance.onReopen = [shell] { shell->reopen(); };

    // A session manager's or a terminal's stop is the same orderly quit as the menu's.
    QuitSignals quitSignals([shell] { shell->terminate(); });
    // A display gone without asking leaves no event loop to quit through: the termination's own last steps (the
    // sessions leave their rooms, what must be stored is stored), then the process ends with them.
    DisplayLoss::install([owner = std::weak_ptr<AppDelegate>(delegate), &instance] {
        Log::warning("Quit: the display went away");
        if (auto app = owner.lock())
            app->applicationWillTerminate();
        instance.release();
        ProgramExit::begin();
        ProgramServices::stopHTTPClient();
    });

    delegate->applicationWillFinishLaunching();
    std::vector<std::string> arguments(argv, argv + argc);
    QTimer::singleShot(0, [delegate, arguments] { delegate->applicationDidFinishLaunching(arguments); });
    // The first window waits for the launch's update check: what it needs from the desktop (the icon, the font
    // database, its images and faces) is made meanwhile, still before any window is shown, rather than before the
    // check is asked.
    QTimer::singleShot(0, [delegate, &readingFonts] {
        if (readingFonts.joinable())
            readingFonts.join();
        QApplication::setWindowIcon(QIcon(assetImage("icon_about_logo")));
        if (!delegate->startUp) {
            QFontDatabase::families();
            delegate->prepareRootWindow();
        }
    });
    const int status = QApplication::exec();

    delegate->applicationWillTerminate();
    // What must be stored is stored: a start from here on is a program of its own, whatever the rest of the end
    // still waits for.
    instance.release();
    AutoManagedWindowController::setRegistry(nullptr);
    // Work on threads nobody waits for (a copy's walk in a hung mount) stops touching the program from here on.
    ProgramExit::begin();
    ProgramServices::stopHTTPClient();
    // Main-queue work still queued goes with the driver, unrun: replies that came in after the event loop ended,
    // for windows and sessions already gone.
    installMainQueueDriver(nullptr);
    return status;
}
