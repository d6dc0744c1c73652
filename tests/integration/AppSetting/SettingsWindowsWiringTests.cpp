// The Settings, deletion and about windows as the program opens them (its services and wiring, by class name),
// drawn offscreen: every row, label and picture shown whole, and the licences found from the build tree.

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/AppSettingProgramWiring.h"
#include "AppDelegate/ProgramServices.h"
#include "AppDelegate/ProgramServicesWindows.h"
#include "Common/Common/AppInfo.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserDefault.h"
#include "Common/Storage/UserDefaultKey.h"
#include "Common/Storage/UserManager.h"
#include "Common/Tools/SetStartupItemHelper.h"
#include "Common/UI/FocusRing.h"
#include "Common/UI/MyLabel.h"
#include "Common/UI/NSLabelClickableLinks.h"
#include "Common/UI/ScalableSwitch.h"
#include "Module/AboutApp/AboutAppView.h"
#include "Module/AppSetting/View/AppSettingRow.h"
#include "Module/AppSetting/View/AppSettingSwiftUIView.h"
#include "Module/AppSetting/View/DeleteAccountStep1View.h"
#include "Module/AppSetting/View/DeleteAccountStep2View.h"
#include "Module/AppSetting/View/DeleteAccountView.h"
#include "Platform/Bundle.h"
#include "Platform/Keychain.h"
#include "Platform/Paths.h"
#include "Platform/fake/FakeKeychain.h"
#include "Platform/linux/FilePreferences.h"
#include "Platform/linux/LoginItem_linux.h"
#include "Resources/Localizable.h"
#include "tests/AppDelegate/ShellFakes.h"
#include "tests/integration/APITestSupport.h"
#include "tests/support/ScratchFolder.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sys/mount.h>
#include <typeinfo>

namespace {

// Our widgets carry no meta-object of their own, so they are told apart by their C++ type.
template <class T> T* findOpen() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (auto* typed = dynamic_cast<T*>(top))
            return typed;
        for (QWidget* child : top->findChildren<QWidget*>())
            if (auto* typed = dynamic_cast<T*>(child))
                return typed;
    }
    return nullptr;
}

template <class T> std::vector<T*> childrenOfType(QWidget* root) {
    std::vector<T*> found;
    for (QWidget* child : root->findChildren<QWidget*>())
        if (auto* typed = dynamic_cast<T*>(child))
            found.push_back(typed);
    return found;
}

// Runs the Qt events and the main queue together until the condition holds.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    return testLoop().runUntil(
        [&] {
            QApplication::processEvents();
            return done();
        },
        limit);
}

// Where a child lies in an ancestor's coordinates.
QRect placed(QWidget* child, QWidget* ancestor) {
    return QRect(child->mapTo(ancestor, QPoint(0, 0)), child->size());
}

// The height a text needs at a width, wrapped at words.
int wrappedHeight(const QLabel* label) {
    return QFontMetrics(label->font())
        .boundingRect(QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, label->text())
        .height();
}

class SettingsWindowsWiringTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        Paths::setRootForTesting(scratch.path());
        Keychain::setShared(keychain);
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        AppInfo::resetForTesting();
        signIn();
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
    }
    void TearDown() override {
        AboutAppView::setURLOpener([](const QUrl&) {});
        for (QWidget* top : QApplication::topLevelWidgets())
            top->close();
        (void)pumpUntil([] { return false; }, std::chrono::milliseconds(200));
        AppDelegate::setShared(nullptr);
        delegate.reset();
        Keychain::setShared(nullptr);
        Paths::setRootForTesting({});
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        APIIntegrationTest::TearDown();
    }

    template <class T> T* open(const char* controller) {
        delegate->openAutoManagedWindow(controller);
        T* shown = nullptr;
        EXPECT_TRUE(pumpUntil([&] { return (shown = findOpen<T>()) != nullptr; }));
        QApplication::processEvents();
        return shown;
    }

    // Settings opened through the program and made the active window: its two rows, or none when that fails.
    std::vector<AppSettingRow*> openActiveSettings() {
        auto* page = open<AppSettingSwiftUIView>("AppSettingWindowController");
        if (!page || !activate(page->window()))
            return {};
        auto rows = childrenOfType<AppSettingRow>(page);
        EXPECT_EQ(rows.size(), 2u);
        return rows.size() == 2 ? rows : std::vector<AppSettingRow*>{};
    }

    // Settings opened through the program, then its deletion row clicked.
    DeleteAccountView* openDeletionFromSettings() {
        const auto rows = openActiveSettings();
        if (rows.empty())
            return nullptr;
        QTest::mouseClick(rows[1]->logoutButton(), Qt::LeftButton);
        DeleteAccountView* deletion = nullptr;
        EXPECT_TRUE(pumpUntil([&] { return (deletion = findOpen<DeleteAccountView>()) != nullptr; }));
        return deletion;
    }

    // The window made active and its focus sent one key at a time, as the keyboard would.
    static bool activate(QWidget* window) {
        window->activateWindow();
        return pumpUntil([&] { return window->isActiveWindow(); });
    }
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_TRUE(target);
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QApplication::processEvents();
    }
    // At least one Tab: the ring shows once the keyboard has moved the focus.
    static bool tabUntil(const std::function<bool()>& reached) {
        for (int step = 0; step < 20; ++step) {
            press(Qt::Key_Tab);
            if (reached())
                return true;
        }
        return false;
    }
    // The control the program's focus ring is drawn around.
    static QWidget* ringed() {
        auto* ring = dynamic_cast<FocusRing*>(
            qApp->findChild<QObject*>(QStringLiteral("velkorFocusRing"), Qt::FindDirectChildrenOnly));
        return ring ? ring->ringedWidget() : nullptr;
    }
    static std::string named(const QWidget* widget) {
        if (!widget)
            return "nothing";
        return std::string(typeid(*widget).name()) + " '" + widget->accessibleName().toStdString() + "'";
    }

    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    std::shared_ptr<FakeShellApplication> app = std::make_shared<FakeShellApplication>();
    std::shared_ptr<AppDelegate> delegate;
};

TEST_F(SettingsWindowsWiringTest, TheSettingsPageFitsItsWindowWithEveryRowWholeAndNoScrollBar) {
    auto* page = open<AppSettingSwiftUIView>("AppSettingWindowController");
    ASSERT_TRUE(page);
    QWidget* window = page->window();
    EXPECT_EQ(page->size(), window->size()) << "the window is as large as its page";
    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());

    const auto rows = childrenOfType<AppSettingRow>(page);
    ASSERT_EQ(rows.size(), 2u);
    for (AppSettingRow* row : rows) {
        const QRect area = placed(row, page);
        // 20 points of the page on either side and nothing cut off.
        EXPECT_EQ(area.left(), 20);
        EXPECT_EQ(page->width() - 1 - area.right(), 20);
        EXPECT_GE(row->width(), row->minimumSizeHint().width());
        for (QWidget* part : row->findChildren<QWidget*>()) {
            if (part->isVisible() && part->parentWidget() == row) {
                EXPECT_TRUE(row->rect().contains(placed(part, row))) << part->metaObject()->className();
            }
        }
    }
    ASSERT_TRUE(rows[1]->logoutButton());
    EXPECT_GE(rows[1]->logoutButton()->width(), rows[1]->logoutButton()->sizeHint().width());
}

// Launch at login turned off in the desktop's own settings while the program kept it on: the page shows the stored
// value, then the system's answer, and applies that answer as it applies a click, so no switched-off entry is left.
TEST_F(SettingsWindowsWiringTest, TheSystemsAnswerOnLaunchAtLoginIsAppliedLikeAClick) {
    const auto program = scratch / "install/Velkor";
    ProgramServices::installLoginItem(program);
    LinuxLoginItem item(AppInfo::bundleIdentifier(), program, "Velkor");
    ASSERT_FALSE(item.registerItem());
    std::ofstream(item.entryPath(), std::ios::app) << "Hidden=true\n";
    ASSERT_EQ(item.status(), LoginItem::Status::requiresApproval);
    const auto stored = [] {
        return UserDefault<bool>(storageKey(UserDefaultKey::autoStart), StorageLevel::global, false);
    };
    stored().set(true);

    const auto rows = openActiveSettings();
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(pumpUntil([&] {
        return !rows[0]->autoStartSwitch()->isOn() && item.status() == LoginItem::Status::notRegistered;
    })) << "the switched-off entry is still there";
    EXPECT_FALSE(stored().get());
    SetStartupItemHelper::configureShared(nullptr, nullptr);
}

TEST_F(SettingsWindowsWiringTest, TheDeletionWindowHasNoWindowButtonsAndDrawsItsButtonLabelAndSentenceWhole) {
    DeleteAccountView* deletion = openDeletionFromSettings();
    ASSERT_TRUE(deletion);
    QWidget* window = deletion->window();
    // No frame of the window manager's, so none of its buttons: the title bar is see-through.
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(window->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint));

    // Step 1: the next button keeps its 119-point face and its whole label.
    DeleteAccountStep1View* step1 = deletion->step1();
    QPushButton* next = step1->nextButton();
    EXPECT_EQ(next->size(), QSize(119, 25));
    const QString face = QString(next->text()).replace("&&", "&");
    EXPECT_EQ(face.toStdString(), Localizable::confirmAndNext()) << "the label is drawn as written";
    const int label = QFontMetrics(next->font()).horizontalAdvance(face);
    // Inside the 1-point outline with a point to spare each side.
    EXPECT_LE(label, next->width() - 4) << face.toStdString();

    QScrollBar* terms = step1->termsBox()->verticalScrollBar();
    terms->setValue(terms->maximum());
    ASSERT_TRUE(next->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return deletion->step2()->isVisible(); }));
    QApplication::processEvents();

    // Step 2: the confirmation sentence inside the box's 10-point padding, all its lines shown.
    DeleteAccountStep2View* step2 = deletion->step2();
    QPushButton* confirm = step2->confirmButton();
    QWidget* box = confirm->parentWidget();
    const QRect inside = box->rect().adjusted(10, 10, -10, -10);
    EXPECT_TRUE(inside.contains(placed(confirm, box))) << "the confirmation runs past the box";
    const auto labels = confirm->findChildren<QLabel*>();
    const QString sentence = QString::fromStdString(Localizable::Velkor::Account::Delete::Step2::text3());
    bool shown = false;
    for (QLabel* text : labels)
        if (text->text() == sentence) {
            shown = true;
            EXPECT_TRUE(inside.contains(placed(text, box)));
            EXPECT_GE(text->height(), wrappedHeight(text));
        }
    if (!shown) {
        // A one-line face: the image, the gap and the whole sentence must fit the button.
        EXPECT_GE(confirm->width(), confirm->sizeHint().width()) << "the sentence is cut at the button's edge";
    }
}

TEST_F(SettingsWindowsWiringTest, TheAboutLogoIsDrawnWholeAtItsOwnSize) {
    auto* about = open<AboutAppView>("AboutAppWindowController");
    ASSERT_TRUE(about);
    QLabel* logo = about->logoImageView();
    const QPixmap image = logo->pixmap();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(logo->size(), image.deviceIndependentSize().toSize());
    EXPECT_TRUE(about->rect().contains(placed(logo, about)));
    EXPECT_TRUE(about->window()->rect().contains(placed(logo, about->window())));
    EXPECT_LT(placed(logo, about).bottom(), placed(about->versionLabel(), about).top());
    // Everything under it still inside the window.
    EXPECT_TRUE(about->window()->rect().contains(placed(about->thirdCopyrightLabel(), about->window())));
}

TEST_F(SettingsWindowsWiringTest, TheLicencesLinkOpensTheNoticesFoundFromTheBuildTree) {
    std::vector<QUrl> opened;
    AboutAppView::setURLOpener([&](const QUrl& url) { opened.push_back(url); });
    auto* about = open<AboutAppView>("AboutAppWindowController");
    ASSERT_TRUE(about);
    NSLabelClickableLinks* link = about->thirdCopyrightLabel();
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_TRUE(opened[0].isLocalFile());
    const std::filesystem::path notices = opened[0].toLocalFile().toStdString();
    EXPECT_EQ(notices.filename(), "licenses.txt");
    EXPECT_TRUE(std::filesystem::is_regular_file(notices));
    ASSERT_TRUE(Bundle::main()->resourcePath());
    EXPECT_EQ(notices.parent_path(), *Bundle::main()->resourcePath());
}

// The program's settings store where its folder cannot be made (a file stands in its place): the first change
// that cannot be saved is told in an alert naming the folder; the ones after it are not told again.
TEST_F(SettingsWindowsWiringTest, ASettingThatCannotBeSavedIsToldOnce) {
    std::filesystem::create_directories(Paths::config().parent_path());
    std::ofstream(Paths::config()) << "not a folder";
    const auto alerts = [] {
        std::vector<QMessageBox*> found;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible())
                found.push_back(box);
        return found;
    };
    const auto store = FilePreferences::reportingStandardStore(AppSettingProgramWiring::settingsNotSaved());
    for (int change = 0; change < 3; ++change) {
        store->set("KAVO_TOLM__MACcloseWindowQuit", change % 2 == 0);
        EXPECT_FALSE(store->synchronize());
        (void)pumpUntil([&] { return !alerts().empty(); }, std::chrono::milliseconds(change == 0 ? 5000 : 300));
    }
    const auto shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->text().toStdString(), Localizable::Setting::CannotSave::title());
    EXPECT_NE(shown[0]->informativeText().remove(QChar(0x200B)).toStdString().find(Paths::config().string()),
              std::string::npos);
}

// The settings' folder on a disk with no room left: the alert says the disk is full, and the folder's path wraps
// only after its slashes.
TEST_F(SettingsWindowsWiringTest, ASettingNotSavedOnAFullDiskNamesTheFullDisk) {
    const std::filesystem::path folder = Paths::config();
    std::filesystem::create_directories(folder);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    struct Unmount {
        std::filesystem::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{folder};
    {
        std::ofstream filler(folder / "filler", std::ios::binary);
        const std::string chunk(4096, 'f');
        while (filler.write(chunk.data(), std::streamsize(chunk.size())) && filler.flush())
            ;
    }
    const auto store = FilePreferences::reportingStandardStore(AppSettingProgramWiring::settingsNotSaved());
    store->set("KAVO_TOLM__MACcloseWindowQuit", true);
    EXPECT_FALSE(store->synchronize());
    QMessageBox* shown = nullptr;
    ASSERT_TRUE(pumpUntil(
        [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible())
                    shown = box;
            return shown != nullptr;
        },
        std::chrono::milliseconds(5000)));
    QString text = shown->informativeText();
    EXPECT_EQ(text.remove(QChar(0x200B)).toStdString(), Localizable::Setting::CannotSave::diskFull(folder.string()));
    // Every break the alert adds to the path follows a slash.
    const QString marked = shown->informativeText();
    for (qsizetype i = marked.indexOf(QChar(0x200B)); i >= 0; i = marked.indexOf(QChar(0x200B), i + 1))
        EXPECT_EQ(marked[i - 1], QLatin1Char('/')) << marked.toStdString();
    shown->close();
}

// With the keyboard alone, Return and keypad Enter on the focused Delete… press it as Space does.
TEST_F(SettingsWindowsWiringTest, ReturnOrEnterOnTheFocusedDeleteButtonOpensTheDeletionWindow) {
    ProgramServicesWindows::install();
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers(Qt::NoModifier)},
                                         std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Enter");
        const auto rows = openActiveSettings();
        ASSERT_EQ(rows.size(), 2u);
        QToolButton* deleteButton = rows[1]->logoutButton();
        ASSERT_TRUE(tabUntil([&] { return deleteButton->hasFocus(); }));
        EXPECT_EQ(ringed(), deleteButton);
        press(key, modifiers);
        DeleteAccountView* deletion = nullptr;
        ASSERT_TRUE(
            pumpUntil([&] { return (deletion = findOpen<DeleteAccountView>()) != nullptr; }, std::chrono::seconds(5)));
        QWidget* deletionWindow = deletion->window();
        deletionWindow->close();
        ASSERT_TRUE(pumpUntil([&] { return findOpen<DeleteAccountView>() == nullptr; }));
        rows[0]->window()->close();
        ASSERT_TRUE(pumpUntil([&] { return findOpen<AppSettingSwiftUIView>() == nullptr; }));
    }
}

// Return on the focused close-behaviour pop-up opens its list, as the platform's pop-up buttons do.
TEST_F(SettingsWindowsWiringTest, ReturnOnTheFocusedCloseBehaviourPopUpOpensItsList) {
    ProgramServicesWindows::install();
    const auto rows = openActiveSettings();
    ASSERT_EQ(rows.size(), 2u);
    QToolButton* popUp = rows[0]->closeWindowMenu();
    auto* list = popUp->findChild<QMenu*>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(tabUntil([&] { return popUp->hasFocus(); }));
    EXPECT_EQ(ringed(), popUp);
    press(Qt::Key_Return);
    EXPECT_TRUE(pumpUntil([&] { return list->isVisible(); }, std::chrono::seconds(5)));
    list->close();
}

// Every stop of a whole Tab cycle through Settings is a control that answers keys, and it shows the ring.
TEST_F(SettingsWindowsWiringTest, ATabCycleThroughSettingsStopsOnlyAtControlsThatActAndRingsEach) {
    ProgramServicesWindows::install();
    const auto rows = openActiveSettings();
    ASSERT_EQ(rows.size(), 2u);
    const std::set<QWidget*> acting{rows[0]->autoStartSwitch(), rows[0]->closeWindowMenu(), rows[1]->logoutButton()};
    std::set<QWidget*> visited;
    for (int step = 0; step < 12; ++step) {
        press(Qt::Key_Tab);
        QWidget* stop = QApplication::focusWidget();
        ASSERT_TRUE(stop);
        EXPECT_TRUE(acting.count(stop)) << "Tab stops at " << named(stop);
        EXPECT_EQ(ringed(), stop) << named(stop) << " holds the focus, the ring is around " << named(ringed());
        visited.insert(stop);
    }
    EXPECT_EQ(visited, acting);
}

// Step 1 of the account deletion: once the terms are read, Return on the focused Confirm & Next moves on.
TEST_F(SettingsWindowsWiringTest, ReturnOnTheFocusedConfirmAndNextMovesToTheSecondStep) {
    ProgramServicesWindows::install();
    DeleteAccountView* deletion = openDeletionFromSettings();
    ASSERT_TRUE(deletion);
    ASSERT_TRUE(activate(deletion->window()));
    DeleteAccountStep1View* step1 = deletion->step1();
    QScrollBar* terms = step1->termsBox()->verticalScrollBar();
    terms->setValue(terms->maximum());
    QPushButton* next = step1->nextButton();
    ASSERT_TRUE(pumpUntil([&] { return next->isEnabled(); }));
    ASSERT_TRUE(tabUntil([&] { return next->hasFocus(); }));
    EXPECT_EQ(ringed(), next);
    press(Qt::Key_Return);
    EXPECT_TRUE(pumpUntil([&] { return deletion->step2()->isVisible(); }, std::chrono::seconds(5)));
}

} // namespace
