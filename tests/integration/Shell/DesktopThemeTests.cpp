// The program under a desktop that keeps a dark colour scheme, a large serif font and a style sheet of its own (the
// real qt6ct platform theme, set up before the application object exists), on a private X server against
// DevService: the windows the program owns keep the light look's colours and their own fonts, at launch and after
// the desktop's settings change while the program runs. The application object gets main.cpp's wiring; the
// windows open through the program's delegate and wiring.

#include "AppDelegate/AppSettingProgramWiring.h"
#include "AppDelegate/FileTransferProgramWiring.h"
#include "AppDelegate/InterfaceProgramWiring.h"
#include "AppDelegate/ProgramServicesStatusItem.h"
#include "AppDelegate/ProgramServicesWindows.h"
#include "Common/ControllerRoom/ControllerRoomManager.h"
#include "Common/Storage/FileTransferStoreManager+Models.h"
#include "Common/Storage/FileTransferStoreManager.h"
#include "Common/UI/Alerts.h"
#include "Common/UI/AutoManagedWindowController.h"
#include "Common/UI/CommonMainButton.h"
#include "Common/UI/CustomOutlineScrollView.h"
#include "Module/AppSetting/View/AppSettingSwiftUIView.h"
#include "Module/FileTransfer/ViewController/FileTransferViewController.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/Window/FileTransferWindowController.h"
#include "Module/Home/View/VersionUpdateMessageAlertView.h"
#include "Module/Home/ViewController/VersionUpdateMessageViewController.h"
#include "Module/NowDevice/View/SubViews/NowDeviceControllingMiniStateView.h"
#include "Module/NowDevice/ViewController/NowDeviceController.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/Window/SplitHomeWindowController.h"
#include "Module/SwitchDevice/View/SwitchDeviceItemTableCell.h"
#include "Module/SwitchDevice/View/SwitchDeviceView.h"
#include "Module/SwitchDevice/ViewController/SwitchDeviceViewController.h"
#include "Platform/KeyValueStore.h"
#include "Platform/fake/FakeKeyValueStore.h"
#include "Ruvane/MacButton.h"
#include "tests/integration/SpiltHome/SpiltHomeProgramUnderXvfb.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QWidget>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <typeinfo>

namespace fs = std::filesystem;

namespace {

// A dark scheme in qt6ct's order of the palette's roles, each colour one no light look has.
using Scheme = std::array<const char*, QPalette::NColorRoles>;
constexpr Scheme kDarkScheme = {"#d6e8a1", "#3a1f2e", "#4b2a3c", "#432537", "#1e0f17", "#2e1823", "#e1f2a7",
                                "#f7ffc9", "#daeda3", "#16261d", "#2b1a36", "#0a0507", "#7a3e11", "#fff2d9",
                                "#3fa88b", "#8b3fa8", "#1d3025", "#000000", "#33172a", "#e8f5b0", "#8fa06b"};
// The one the user switches to while the program runs.
constexpr Scheme kOtherDarkScheme = {"#c8f0d2", "#3b2a14", "#4d3519", "#443017", "#1f150a", "#2f200f", "#cff5d9",
                                     "#ecfff2", "#c9f2d4", "#251436", "#17302c", "#0b0804", "#13567d", "#f2e6ff",
                                     "#a8883f", "#3f5aa8", "#2d1b40", "#000000", "#2a2a11", "#d5f7de", "#6ba08f"};
constexpr const char* kDesktopFamily = "DejaVu Serif";

std::string schemeText(const Scheme& scheme) {
    std::string colours;
    for (const char* colour : scheme)
        colours += std::string(colours.empty() ? "" : ", ") + colour;
    return "[ColorScheme]\nactive_colors=" + colours + "\ninactive_colors=" + colours + "\ndisabled_colors=" + colours +
           "\n";
}

// qt6ct's settings: the scheme, the font at a size in points, and a style sheet of the desktop's.
void writeDesktop(const fs::path& folder, const Scheme& scheme, int fontSize) {
    const fs::path settings = folder / "qt6ct";
    fs::create_directories(settings);
    const std::string schemeName = fontSize == 19 ? "dark.conf" : "other-dark.conf";
    std::ofstream(settings / schemeName) << schemeText(scheme);
    std::ofstream(settings / "desktop.qss") << "QWidget { background-color: " << scheme[QPalette::Window]
                                            << "; color: " << scheme[QPalette::WindowText] << "; }\n";
    const std::string font = std::string(kDesktopFamily) + "," + std::to_string(fontSize) + ",-1,5,400,0,0,0,0,0";
    const fs::path next = settings / "qt6ct.conf.next";
    std::ofstream(next) << "[Appearance]\ncolor_scheme_path=" << (settings / schemeName).string()
                        << "\ncustom_palette=true\nstandard_dialogs=default\nstyle=Fusion\n\n[Fonts]\ngeneral=\""
                        << font << "\"\nfixed=\"" << font
                        << "\"\n\n[Interface]\nstylesheets=" << (settings / "desktop.qss").string() << "\n";
    // Renamed into place: qt6ct hears a change of its folder, never a file half written.
    fs::rename(next, settings / "qt6ct.conf");
}

// The desktop, before the application object of the run exists.
const fs::path kDesktopConfig = [] {
    char pattern[] = "/tmp/velkor-desktop-theme-XXXXXX";
    const fs::path folder = ::mkdtemp(pattern) ? fs::path(pattern) : fs::temp_directory_path();
    writeDesktop(folder, kDarkScheme, 19);
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    ::setenv("QT_QPA_PLATFORMTHEME", "qt6ct", 1);
    return folder;
}();

// main.cpp's wiring of the application object, before its event loop first turns.
class ProgramWiringOfTheApplication final : public testing::Environment {
public:
    void SetUp() override {
        if (!XvfbApplication::application)
            return;
        InterfaceProgramWiring::install(*XvfbApplication::application);
        ProgramServicesWindows::install();
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(kDesktopConfig, ignored);
    }
};
[[maybe_unused]] testing::Environment* const kProgramWiring =
    testing::AddGlobalTestEnvironment(new ProgramWiringOfTheApplication);

QSet<QRgb> colours(const Scheme& scheme) {
    QSet<QRgb> set;
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        if (role != QPalette::NoRole)
            set.insert(QColor(scheme[role]).rgb());
    return set;
}

std::string describe(const QWidget* widget) {
    std::string name = typeid(*widget).name();
    if (!widget->objectName().isEmpty())
        name += " '" + widget->objectName().toStdString() + "'";
    if (const QWidget* window = widget->window(); window != widget)
        name += " in " + std::string(typeid(*window).name());
    return name;
}

// The first role of any group that has one of the desktop's colours.
std::optional<int> desktopRole(const QPalette& palette, const QSet<QRgb>& dark) {
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            if (role != QPalette::NoRole && dark.contains(palette.color(group, QPalette::ColorRole(role)).rgb()))
                return role;
    return std::nullopt;
}

// Stretches of a line of pixels, 8 or more long, in one of the desktop's colours: a fill, which no picture's
// pixels that happen to match one of them make.
int desktopFills(const QImage& image, const QSet<QRgb>& dark) {
    const QImage drawn = image.convertToFormat(QImage::Format_RGB32);
    constexpr int kFill = 8;
    int stretches = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        int run = 0;
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb pixel = line[x] | 0xff000000u;
            run = dark.contains(pixel) && (run == 0 || pixel == (line[x - 1] | 0xff000000u)) ? run + 1 : 0;
            if (run == kFill)
                ++stretches;
        }
    }
    return stretches;
}

class DesktopThemeTest : public HomeDesktopUnderXvfbTest {
protected:
    void SetUp() override {
        HomeDesktopUnderXvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Keychain::setShared(std::make_shared<FakeKeychain>());
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        UserManager::shared().userID.set("10001");
        UserManager::shared().token.set("demo-token");
        KeyValueStore::setOpener([this](const std::string& id) {
            auto& kept = stores[id];
            if (!kept)
                kept = std::make_shared<FakeKeyValueStore>();
            return kept;
        });
        local = scratch.path() / "local";
        fs::create_directories(local);
        FileTransferStoreManager::shared().saveModels<FileTransferStatusListModel>({}, std::nullopt, kHomeDevice);
        KeyValueStorageManager::shared().fileTransLocalPath.set({{kHomeDevice, local.string()}});

        AppDelegateServices services;
        services.userManager = &UserManager::shared();
        services.keyValueStorage = &KeyValueStorageManager::shared();
        SplitHomeProgramWiring::installServices(services);
        AppSettingProgramWiring::installServices(services);
        services.makeStatusItem = [] { return ProgramServicesStatusItem::make(); };
        AppDelegate::setShared(nullptr);
        delegate = std::make_shared<AppDelegate>(shell, services);
        AppDelegate::setShared(delegate);
        shell->setDelegate(delegate);
        AutoManagedWindowController::setRegistry(shell.get());
        ControlDeviceProgramWiring::connect(delegate);
        SplitHomeProgramWiring::connect(delegate);
        FileTransferProgramWiring::connect(delegate);
        AppSettingProgramWiring::connect(delegate);
    }
    void TearDown() override {
        HomeDesktopUnderXvfbTest::TearDown();
        AutoManagedWindowController::setRegistry(nullptr);
        KeyValueStorageManager::shared().fileTransLocalPath.set({});
        KeyValueStore::setOpener(nullptr);
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        Keychain::setShared(nullptr);
    }
    void closeWindows() override {
        if (!delegate)
            return;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = dynamic_cast<QMessageBox*>(top))
                box->close();
        const auto transfers = delegate->fileWindowController;
        for (const auto& window : transfers)
            if (window)
                window->close();
        (void)waitFor([&] { return delegate->fileWindowController.empty(); }, 20);
        delegate->closeAllUserWindows({});
        if (auto* root = home())
            root->closeHomeConnection();
        delegate->windowController.reset();
        delegate->statusItem.reset();
    }

    [[nodiscard]] SplitHomeShellWindowController* home() const {
        return delegate ? dynamic_cast<SplitHomeShellWindowController*>(delegate->windowController.get()) : nullptr;
    }
    [[nodiscard]] SpiltHomeViewController* homeVC() const {
        auto* root = home();
        return root && root->home() ? root->home()->contentVC().get() : nullptr;
    }
    [[nodiscard]] std::shared_ptr<NowDeviceController> nowPage() const {
        auto* vc = homeVC();
        return vc ? std::dynamic_pointer_cast<NowDeviceController>(vc->contentItem()) : nullptr;
    }
    [[nodiscard]] std::shared_ptr<VersionUpdateMessageViewController> whatsNew() const {
        auto* vc = homeVC();
        if (!vc)
            return nullptr;
        for (const auto& shown : vc->presentedViewControllers())
            if (auto found = std::dynamic_pointer_cast<VersionUpdateMessageViewController>(shown))
                return found;
        return nullptr;
    }
    [[nodiscard]] QWidget* deviceRow(const QString& name) const {
        auto* vc = homeVC();
        auto page = vc ? std::dynamic_pointer_cast<SwitchDeviceViewController>(vc->switchItem()) : nullptr;
        auto* list = page && page->switchDeviceView() ? page->switchDeviceView()->outlineView() : nullptr;
        if (!list)
            return nullptr;
        for (const auto& [path, cell] : list->rowCells())
            if (auto* row = dynamic_cast<SwitchDeviceItemTableCell*>(cell.data());
                row && row->titleLabel()->stringValue() == name)
                return row;
        return nullptr;
    }

    // Every window of the program opened through its delegate and wiring, each left open: the home window with
    // the new features' sheet, then its page of a device being controlled, Settings, a transfer window, an alert
    // and the tray's menu.
    void openEveryWindow() {
        delegate->setupStatusItem();
        delegate->setupRootWindow(true);
        ASSERT_NE(home(), nullptr);
        ASSERT_TRUE(waitFor([&] { return whatsNew() != nullptr && whatsNew()->view()->isVisible(); }));
        XvfbApplication::settle(500);
        findFaults("the home window with the new features' sheet");

        click(&whatsNew()->alertView().cancelButton());
        ASSERT_TRUE(waitFor([&] { return whatsNew() == nullptr; }));
        ASSERT_TRUE(waitFor([&] { return deviceRow(QStringLiteral("Travel Laptop")) != nullptr; }));
        click(deviceRow(QStringLiteral("Travel Laptop")));
        ASSERT_TRUE(waitFor([&] {
            auto page = nowPage();
            return page && page->controllingMiniView() && page->controllingMiniView()->isVisible() &&
                   page->controllingMiniView()->disconnectAllButton()->isVisible();
        }));

        delegate->openAutoManagedWindow("AppSettingWindowController");
        ASSERT_TRUE(waitFor([&] { return open<AppSettingSwiftUIView>() != nullptr; }));

        auto deviceModel = std::make_shared<DeviceModel>();
        deviceModel->deviceID = kHomeDevice;
        ControllerRoomManager::shared().currentSelectDeviceId = kHomeDevice;
        ControllerRoomManager::shared().switchTo(kHomeDevice);
        auto* transfer = FileTransferProgramWiring::openFileTransferWindow(
            delegate, HomeDeviceViewModel::controlInput(deviceModel, HomeDeviceViewModel::programWindows(), false));
        ASSERT_NE(transfer, nullptr);
        auto& model = *transfer->contentVC().viewModel();
        ASSERT_TRUE(waitFor([&] { return !model.remoteFileDataSource.empty(); }));

        QWidget* homeWindow = homeVC()->view()->window();
        showAlert(homeWindow, QStringLiteral("Alert"), QStringLiteral("Informative text"), std::nullopt,
                  {QStringLiteral("OK"), QStringLiteral("Cancel")}, [](int) {});
        QMenu* trayMenu = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(top); menu && !menu->actions().isEmpty())
                trayMenu = menu;
        ASSERT_NE(trayMenu, nullptr) << "no tray menu";
        trayMenu->popup(QPoint(700, 300));
        ASSERT_TRUE(waitFor([&] { return trayMenu->isVisible(); }));
        XvfbApplication::settle(500);
    }

    template <class T> static T* open() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            for (QWidget* child : top->findChildren<QWidget*>())
                if (auto* typed = dynamic_cast<T*>(child))
                    return typed;
        }
        return nullptr;
    }

    // What the desktop reached: a widget's palette or font from it, or its colours drawn in a window on screen.
    void findFaults(const std::string& when) {
        const QSet<QRgb> dark = colours(kDarkScheme) + colours(kOtherDarkScheme);
        std::vector<std::string> faults;
        std::size_t checked = 0;
        for (QWidget* widget : QApplication::allWidgets()) {
            ++checked;
            if (const auto role = desktopRole(widget->palette(), dark))
                faults.push_back(describe(widget) + ": the desktop's colour for palette role " + std::to_string(*role));
            const QFont font = widget->font();
            const QFontInfo shown(font);
            if (shown.family() == kDesktopFamily || font.families().contains(kDesktopFamily) ||
                font.pointSizeF() == 19 || font.pointSizeF() == 23)
                faults.push_back(describe(widget) + ": the desktop's font " + font.toString().toStdString());
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            if (const int runs = desktopFills(window->grab().toImage(), dark))
                faults.push_back(describe(window) + ": " + std::to_string(runs) +
                                 " stretches filled in the desktop's colours");
        }
        ASSERT_GT(checked, 0u);
        std::ostringstream listed;
        for (std::size_t i = 0; i < faults.size() && i < 40; ++i)
            listed << "\n  " << faults[i];
        EXPECT_TRUE(faults.empty()) << when << ": " << faults.size() << " faults" << listed.str();
    }

    std::map<std::string, std::shared_ptr<FakeKeyValueStore>> stores;
    fs::path local;
};

// The widgets hear that a desktop changed its settings.
class ThemeChangeWatch final : public QObject {
public:
    explicit ThemeChangeWatch() { qApp->installEventFilter(this); }
    ~ThemeChangeWatch() override { qApp->removeEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ThemeChange)
            seen = true;
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(DesktopThemeTest, TheProgramsWindowsKeepTheLightLookAndTheirFontsUnderADarkLargeFontDesktop) {
    // The desktop is in force: its font is the system's.
    ASSERT_EQ(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(), kDesktopFamily);
    openEveryWindow();
    if (HasFatalFailure())
        return;
    findFaults("every window open at launch");

    ThemeChangeWatch watch;
    writeDesktop(kDesktopConfig, kOtherDarkScheme, 23);
    ASSERT_TRUE(waitFor([&] { return watch.seen; }, 60)) << "qt6ct did not apply its new settings";
    XvfbApplication::settle(500);
    findFaults("after the desktop's settings changed");

    // Windows made after the change take the light look too.
    delegate->openAutoManagedWindow("AboutAppWindowController");
    XvfbApplication::settle(500);
    findFaults("a window opened after the change");
}

} // namespace
