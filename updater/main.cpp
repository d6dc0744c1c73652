#include "Common/Log/Log.h"
#include "Common/Storage/Network/Environment.h"
#include "Common/Storage/Network/HTTPClient.h"
#include "Common/Tools/FilePathUtils.h"
#include "MorvithSDK/HTTPTransport.h"
#include "MorvithSDK/Morvith.h"
#include "Platform/Bundle.h"
#include "Platform/Paths.h"
#include "Platform/Preferences.h"
#include "Platform/linux/FilePreferences.h"
#include "Platform/linux/InstallSystem_linux.h"
#include "Platform/linux/QtMainQueueDriver.h"
#include "Platform/linux/SingleInstance.h"
#include "Platform/linux/SystemLog_linux.h"
#include "Platform/linux/Workspace_linux.h"
#include "updater/AppDelegate.h"
#include "updater/AppInfo.h"
#include "updater/Common/IdentityFile.h"
#include "updater/Common/OrderedTransport.h"
#include "updater/UpdaterArguments.h"
#include "updater/UpdaterViewController.h"
#include "updater/Window/LightAppearance.h"
#include "updater/Window/UpdaterWindowController.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <csignal>
#include <filesystem>

using namespace VelkorUpdater;
namespace fs = std::filesystem;

namespace {

fs::path runningProgram(const char* argument) {
    std::error_code error;
    auto path = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::absolute(argument) : path;
}

// The updater's bundle: the build's constants with its own identifier and its resources in share/velkor/updater.
std::shared_ptr<Bundle> updaterBundle() {
    BundleInfo info;
    const auto build = Bundle::fromBuild(Bundle::updaterIdentifier());
    info.bundleIdentifier = build->bundleIdentifier();
    info.versionName = build->versionName();
    info.versionCode = build->versionCode();
    info.productLine = build->productLine();
    if (auto resources = installedResourcePath())
        info.resourcePath = *resources / "updater";
    return std::make_shared<Bundle>(std::move(info));
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("VelkorUpdater");
    // The program ends through the delegate's termination order, also when its window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    installMainQueueDriver(std::make_shared<QtMainQueueDriver>());
    Preferences::setStandardFactory(FilePreferences::standardStore);

    Bundle::setMain(updaterBundle());
    FilePathUtils::setProgramFolderName(AppInfo::bundleIdentifier());

    const std::vector<std::string> arguments(argv, argv + argc);
    const fs::path identityFolder = Paths::applicationSupport() / Bundle::mainProgramIdentifier() / "Updater";
    SingleInstance instance("VelkorUpdater");
    if (!instance.claim()) {
        // The running updater keeps its own task; the ids' file of this request is read by nobody else.
        const auto pairs = UpdaterArguments::parse(arguments).pairs;
        if (auto found = pairs.find("userID"); found != pairs.end() && !found->second.empty())
            (void)IdentityFile::take(found->second, identityFolder);
        return 0;
    }

    // The one HTTP client of the program: downloads and event uploads.
    auto client = std::make_shared<HTTPClient>(HTTPClient::Options{.extraCAFile = Environment::extraCAFile()});

    AppDelegateServices services;
    services.selectLightAppearance = selectLightAppearance;
    services.setUpLogging = [] {
        LogSetup setup;
        setup.systemLog = std::make_shared<LinuxSystemLog>();
        Log::setup(std::move(setup));
    };
    services.setupEventLibrary = [client](std::shared_ptr<Morvith::MorvithConfig> config) {
        Morvith::Morvith::Environment environment;
        environment.transport = std::make_shared<OrderedTransport>(std::make_shared<Morvith::HTTPTransport>(client));
        Morvith::Morvith::shared().setup(std::move(config), std::move(environment));
        Morvith::setLogLevel(Morvith::DebugLevel::info);
    };
    services.flushEventLibrary = [](std::function<void()> completion) { Morvith::flush(std::move(completion)); };
    services.raiseTerminationSignal = [] { ::raise(SIGUSR1); };
    services.identityFolder = identityFolder;
    auto delegate = std::make_shared<AppDelegate>(services);
    AppDelegate::setShared(delegate);

    const auto terminate = [delegate] {
        if (delegate->applicationShouldTerminate([] { QCoreApplication::quit(); }) == AppDelegate::TerminateReply::now)
            QCoreApplication::quit();
    };

    // Logging is set up before the window content loads, so the launch steps reach the log files.
    delegate->applicationDidFinishLaunching();

    DownloadViewModelServices modelServices;
    modelServices.client = client;
    modelServices.downloadFolder = FilePathUtils::programFolder() / "download";
    modelServices.ownExecutable = runningProgram(argv[0]);
    modelServices.system = std::make_shared<LinuxInstallSystem>();
    modelServices.workspace = std::make_shared<LinuxWorkspace>();
    modelServices.finishUpdate = [delegate, terminate] {
        delegate->updateFinished = true;
        terminate();
    };
    modelServices.endProgram = terminate;
    auto content = std::make_shared<UpdaterViewController>(delegate, std::move(modelServices), arguments);
    UpdaterWindowController controller(content);
    controller.windowDidLoad();
    controller.showWindow();

    QPointer<BaseWindow> window = controller.window();
    auto* quit = new QShortcut(QKeySequence::Quit, window);
    QObject::connect(quit, &QShortcut::activated, [content] { content->viewModel()->endRequested(); });
    instance.onReopen = [delegate, window, content] {
        delegate->applicationShouldHandleReopen(window && window->isVisible(), [window, content] {
            if (!window)
                return;
            content->viewModel()->windowDidReopen();
            window->show();
            window->raise();
            window->activateWindow();
        });
    };

    const int status = QApplication::exec();
    delegate->applicationWillTerminate();
    installMainQueueDriver(nullptr);
    return status;
}
