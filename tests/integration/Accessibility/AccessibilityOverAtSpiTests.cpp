// What a screen reader hears of the program over AT-SPI: the program opened by its delegate and wiring on a private
// X server, its bridge on a private session bus with the accessibility bus and registry beside it, and a screen
// reader's client in a process of its own that walks the tree from the desktop, does actions and listens to events.
// Every control the user can act on, the ones Tab passes by included, is asked for its role, name, state and text,
// and what it says is held against the control's own flags and what the screen shows.

#include "AppDelegate/AppSettingProgramWiring.h"
#include "AppDelegate/FileTransferProgramWiring.h"
#include "AppDelegate/ProgramServicesWindows.h"
#include "Common/ControllerRoom/ControllerRoomManager.h"
#include "Common/Storage/FileTransferStoreManager+Models.h"
#include "Common/Storage/FileTransferStoreManager.h"
#include "Common/UI/CommonMainButton.h"
#include "Common/UI/CommonPopoverHandle.h"
#include "Common/UI/CommonTextFiled.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/CustomOutlineScrollView.h"
#include "Common/UI/KitAccessibility.h"
#include "Common/UI/MyLabel.h"
#include "Common/UI/ScalableSwitch.h"
#include "Common/UI/SheetAttachment.h"
#include "Module/AddApp/View/AddAppTableViewCell.h"
#include "Module/AddApp/ViewController/AddAppViewController.h"
#include "Module/AppSetting/View/AppSettingRow.h"
#include "Module/AppSetting/View/AppSettingSwiftUIView.h"
#include "Module/AppSetting/View/DeleteAccountStep1View.h"
#include "Module/AppSetting/View/DeleteAccountStep2View.h"
#include "Module/AppSetting/View/DeleteAccountView.h"
#include "Module/AppSetting/ViewModel/DeleteAccountViewModel.h"
#include "Module/Assistance/View/AssistanceTextField.h"
#include "Module/ControlDevice/View/WindowTab/WindowTabCell.h"
#include "Module/ControlEvent/View/ControlEventView.h"
#include "Module/DeviceAssist/View/DeviceAssistView.h"
#include "Module/DeviceAssist/ViewController/DeviceAssistViewController.h"
#include "Module/DeviceList/View/DeviceListGuideView.h"
#include "Module/FileTransfer/View/FileTransferImageButton.h"
#include "Module/FileTransfer/View/FileTransferSentButton.h"
#include "Module/FileTransfer/View/FileTransferView.h"
#include "Module/FileTransfer/ViewController/FileTransferViewController.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/Window/FileTransferWindowController.h"
#include "Module/Home/View/CustomPageControl.h"
#include "Module/Home/View/VersionUpdateMessageAlertView.h"
#include "Module/Home/View/VersionUpdateMessagePageView.h"
#include "Module/Home/ViewController/VersionUpdateMessageViewController.h"
#include "Module/ManageApp/ViewController/ManageAppViewController.h"
#include "Module/NowDevice/View/SubViews/NowDeviceAppListView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceAppStartSubCell.h"
#include "Module/NowDevice/View/SubViews/NowDeviceControllerUserCellView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceControllingListView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceControllingMiniStateView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceDesktopView.h"
#include "Module/NowDevice/View/Wallpaper/NowDeviceWallPaperBottomActionCell.h"
#include "Module/NowDevice/ViewController/NowDeviceController.h"
#include "Module/SpiltHome/View/SpiltHomeToolbar.h"
#include "Module/SpiltHome/View/SplitHomeToolbarNormalView.h"
#include "Module/SpiltHome/View/SplitHomeUserView.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/Window/SplitHomeWindowController.h"
#include "Module/SwitchDevice/View/SwitchDeviceItemTableCell.h"
#include "Module/SwitchDevice/View/SwitchDeviceTableSectionView.h"
#include "Module/SwitchDevice/View/SwitchDeviceView.h"
#include "Module/SwitchDevice/ViewController/SwitchDeviceViewController.h"
#include "Platform/KeyValueStore.h"
#include "Platform/fake/FakeKeyValueStore.h"
#include "Resources/Localizable.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/Popover.h"
#include "Ruvane/TextField.h"
#include "tests/integration/Accessibility/AtSpiBus.h"
#include "tests/integration/Accessibility/ScreenReader.h"
#include "tests/integration/SpiltHome/SpiltHomeProgramUnderXvfb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <X11/keysym.h>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

// The buses go up before the application object, as a desktop session's are there before the program.
[[maybe_unused]] const bool kBusesFirst = (XvfbApplication::beforeApplication = &AtSpiBus::start, true);

template <class T> std::vector<T*> childrenOfType(const QWidget* root) {
    std::vector<T*> found;
    for (QWidget* child : root->findChildren<QWidget*>())
        if (auto* typed = dynamic_cast<T*>(child))
            found.push_back(typed);
    return found;
}

template <class T> T* findOpen() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (auto* typed = dynamic_cast<T*>(top))
            return typed;
        for (auto* typed : childrenOfType<T>(top))
            return typed;
    }
    return nullptr;
}

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

std::string described(const QWidget* widget) {
    std::string out = typeid(*widget).name();
    if (!widget->objectName().isEmpty())
        out += " '" + widget->objectName().toStdString() + "'";
    return out;
}

// The control's own enabled flag: what it draws and does, whatever the widget's flag says.
bool ownEnabled(const QWidget* widget) {
    if (!widget->isEnabled())
        return false;
    if (auto* button = dynamic_cast<const FileTransferImageButton*>(widget))
        return button->isEnable();
    if (auto* button = dynamic_cast<const FileTransferSentButton*>(widget))
        return button->isEnable();
    if (auto* button = dynamic_cast<const SplitHomeToolbarNormalView*>(widget))
        return !button->isDisable();
    // The desktop card's actions and the quick-start tiles of an offline device are drawn dim and do nothing.
    if (auto* action = dynamic_cast<const NowDeviceWallPaperBottomActionCell*>(widget))
        return action->deviceStatus != DeviceLocalStatus::offline;
    if (auto* tile = dynamic_cast<const NowDeviceAppStartSubCell*>(widget))
        return !tile->isOffline();
    if (auto* control = dynamic_cast<const AccessibleControl*>(widget))
        return control->isControlEnabled();
    if (auto* check = dynamic_cast<const AccessibleCheck*>(widget))
        return check->isTickable();
    return true;
}

// The control's own checked state, for the controls that have one.
std::optional<bool> ownChecked(QWidget* widget) {
    if (auto* toggle = dynamic_cast<ScalableSwitch*>(widget))
        return toggle->isOn();
    if (auto* check = dynamic_cast<AccessibleCheck*>(widget))
        return check->isTicked();
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isCheckable())
        return button->isChecked();
    return std::nullopt;
}

// What the control shows as its title, when it shows one.
QString shownTitle(QWidget* widget) {
    if (auto* button = dynamic_cast<Ruvane::MacButton*>(widget)) {
        const QString shownText = button->attributedTitle().string().simplified();
        return shownText.isEmpty() ? button->title().simplified() : shownText;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isVisible())
        return QString(button->text())
            .replace(QStringLiteral("&&"), QStringLiteral("\x1f"))
            .remove(QLatin1Char('&'))
            .replace(QLatin1Char('\x1f'), QLatin1Char('&'))
            .simplified();
    return {};
}

// What a user can act on, the views Tab passes by included: what takes the keyboard, every button, a kit button
// with an action, the kit's own-flag buttons (acting or not just now), a switch, a tick and a list's rows.
bool userCanActOn(QWidget* widget) {
    // A list's banner is no row: its own controls are asked.
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (auto* tree = dynamic_cast<CustomOutlineScrollView*>(parent); tree && tree->headerView() == widget)
            return false;
    if (widget->focusPolicy() & Qt::TabFocus)
        return true;
    if (qobject_cast<QAbstractButton*>(widget))
        return true;
    if (auto* button = dynamic_cast<Ruvane::MacButton*>(widget))
        return button->targetActions().count() > 0;
    return dynamic_cast<FileTransferImageButton*>(widget) || dynamic_cast<FileTransferSentButton*>(widget) ||
           dynamic_cast<SplitHomeToolbarNormalView*>(widget) || dynamic_cast<ScalableSwitch*>(widget) ||
           dynamic_cast<CustomOutlineBaseCellView*>(widget) || dynamic_cast<AccessibleControl*>(widget) ||
           dynamic_cast<NowDeviceWallPaperBottomActionCell*>(widget) ||
           dynamic_cast<NowDeviceAppStartSubCell*>(widget) || dynamic_cast<AccessibleCheck*>(widget);
}

bool shown(const QWidget* widget) {
    return widget->isVisible() && !widget->visibleRegion().isEmpty();
}

bool insideItemView(const QWidget* widget) {
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (parent->inherits("QAbstractItemView"))
            return true;
    return false;
}

const QStringList& controlRoles() {
    static const QStringList roles = {
        "push button", "toggle button", "check box",  "radio button", "combo box",       "text",
        "entry",       "password text", "page tab",   "tree",         "tree item",       "list",
        "list item",   "table",         "table cell", "menu item",    "check menu item", "link",
        "slider",      "spin button",   "tree table"};
    return roles;
}

// The roles of controls a user presses or toggles.
const QStringList& pressedRoles() {
    static const QStringList roles = {"push button", "toggle button", "check box", "radio button",   "combo box",
                                      "page tab",    "menu item",     "link",      "check menu item"};
    return roles;
}

// Everything a screen reader hears wrong of one window's controls: a control it cannot find from the desktop, a
// role no control has, no name, a name other than the title it shows, two of a kind by one name, an enabled state
// or a checked state other than the control's own, an action offered by a control that does nothing or none by one
// that acts; and the window itself neither a frame nor a dialog, or nameless.
std::vector<std::string> faultsHeard(QWidget* window, const std::vector<ScreenReader::Node>& nodes) {
    std::vector<std::string> faults;
    auto fault = [&](const QWidget* widget, const std::string& what) {
        faults.push_back(described(widget) + ": " + what);
    };
    if (const auto* node = ScreenReader::find(nodes, ScreenReader::pathOf(window))) {
        if (node->role != "frame" && node->role != "dialog" &&
            !(node->role == "alert" && qobject_cast<QMessageBox*>(window)))
            fault(window, "the window reads as \"" + node->role.toStdString() + "\"");
        if (node->name.trimmed().isEmpty())
            fault(window, "the window has no name");
    } else {
        fault(window, "the window is not on the desktop");
    }
    std::map<std::pair<QString, QString>, std::vector<QWidget*>> heardAs;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (widget->isWindow() || !shown(widget) || !userCanActOn(widget) || insideItemView(widget))
            continue;
        if (dynamic_cast<ControlEventView*>(widget))
            continue;
        const ScreenReader::Node* node = ScreenReader::find(nodes, ScreenReader::pathOf(widget));
        // A scrolling pane the keys move is read through its texts; a Tab stop says what it holds.
        if (qobject_cast<QAbstractScrollArea*>(widget) && !dynamic_cast<CustomOutlineScrollView*>(widget)) {
            if (node && (widget->focusPolicy() & Qt::TabFocus) && node->name.trimmed().isEmpty())
                fault(widget, "a Tab stop with no name");
            continue;
        }
        if (!node) {
            fault(widget, "not reachable from the desktop");
            continue;
        }
        if (!controlRoles().contains(node->role)) {
            fault(widget, "reads as \"" + node->role.toStdString() + "\"");
            continue;
        }
        if (node->role != "tree" && node->name.trimmed().isEmpty())
            fault(widget, "has no name");
        const bool enabled = ownEnabled(widget);
        if (node->is("enabled") != enabled || node->is("sensitive") != enabled)
            fault(widget, std::string("reads as ") + (node->is("enabled") ? "enabled" : "disabled") + " while it is " +
                              (enabled ? "enabled" : "disabled"));
        if (!enabled && !node->actions.isEmpty())
            fault(widget, "offers \"" + node->actions.front().toStdString() + "\" while disabled");
        if (enabled && node->actions.isEmpty() && pressedRoles().contains(node->role))
            fault(widget, "a " + node->role.toStdString() + " with nothing to do");
        if (const auto checked = ownChecked(widget); checked && node->is("checked") != *checked)
            fault(widget, std::string("reads as ") + (node->is("checked") ? "checked" : "unchecked"));
        // Heard first and whole, then what else tells it apart; a pop-up is named by its label, its text its choice.
        if (const QString title = shownTitle(widget);
            !title.isEmpty() && node->role != "combo box" && !node->name.simplified().startsWith(title))
            fault(widget, "shows \"" + title.toStdString() + "\" but is heard as \"" + node->name.toStdString() + "\"");
        // A list may show one device in two sections: its section tells the rows apart.
        if (!node->name.trimmed().isEmpty() && node->role != "table cell" && node->role != "tree item")
            heardAs[{node->role, node->name.simplified()}].push_back(widget);
    }
    // Two controls of one kind heard by the same name cannot be told apart.
    for (const auto& [heard, alike] : heardAs)
        if (alike.size() > 1)
            fault(alike.front(), std::to_string(alike.size()) + " of the window's " + heard.first.toStdString() +
                                     "s are all heard as \"" + heard.second.toStdString() + "\"");
    return faults;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines)
        out += "\n  " + line;
    return out;
}

// The texts a row shows on the screen, in the order they were made.
QString shownTexts(const QWidget* row) {
    QStringList texts;
    for (const QWidget* child : row->findChildren<QWidget*>()) {
        if (!child->isVisible())
            continue;
        QString shownText;
        if (auto* field = dynamic_cast<const Ruvane::TextField*>(child))
            shownText = field->stringValue();
        else if (auto* label = qobject_cast<const QLabel*>(child))
            shownText = label->text();
        if (!shownText.simplified().isEmpty())
            texts.append(shownText.simplified());
    }
    return texts.join(QStringLiteral(", "));
}

bool heard(const std::vector<ScreenReader::Event>& events, const QString& type, const QString& source,
           std::optional<int> detail = std::nullopt) {
    for (const auto& event : events)
        if (event.type.startsWith(type) && event.source == source && (!detail || event.detail1 == *detail))
            return true;
    return false;
}

std::string listed(const std::vector<ScreenReader::Event>& events) {
    std::string out;
    for (const auto& event : events)
        out += "\n  " + event.type.toStdString() + " " + event.role.toStdString() + " '" + event.name.toStdString() +
               "' " + std::to_string(event.detail1);
    return out;
}

class AccessibilityOverAtSpiTest : public SpiltHomeProgramUnderXvfbTest {
protected:
    void SetUp() override {
        if (const QString why = ScreenReader::unavailable(); !why.isEmpty())
            GTEST_SKIP() << "no screen reader can listen here: " << why.toStdString();
        SpiltHomeProgramUnderXvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ProgramServicesWindows::install();
        AppDelegateServices services;
        services.userManager = &UserManager::shared();
        services.keyValueStorage = &KeyValueStorageManager::shared();
        SplitHomeProgramWiring::installServices(services);
        AppSettingProgramWiring::installServices(services);
        AppDelegate::setShared(nullptr);
        delegate = std::make_shared<AppDelegate>(shell, services);
        AppDelegate::setShared(delegate);
        ControlDeviceProgramWiring::connect(delegate);
        SplitHomeProgramWiring::connect(delegate);
        AppSettingProgramWiring::connect(delegate);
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
        KeyValueStorageManager::shared().fileTransRemotePath.set({});
        FileTransferProgramWiring::connect(delegate);
        ASSERT_TRUE(reader.start()) << "the screen reader never found the program on the desktop";
    }
    void closeWindows() override {
        if (delegate) {
            const auto transfers = delegate->fileWindowController;
            for (const auto& window : transfers)
                if (window)
                    window->close();
            (void)waitFor([&] { return delegate->fileWindowController.empty(); }, 20);
        }
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && (!childrenOfType<AppSettingSwiftUIView>(top).empty() ||
                                     !childrenOfType<DeleteAccountView>(top).empty()))
                top->close();
        SpiltHomeProgramUnderXvfbTest::closeWindows();
        KeyValueStorageManager::shared().fileTransLocalPath.set({});
        KeyValueStorageManager::shared().fileTransRemotePath.set({});
        KeyValueStore::setOpener(nullptr);
    }

    [[nodiscard]] SpiltHomeViewController* homeVC() const {
        auto* root = home();
        return root && root->home() ? root->home()->contentVC().get() : nullptr;
    }
    [[nodiscard]] std::shared_ptr<NowDeviceController> nowPage() const {
        auto* vc = homeVC();
        return vc ? std::dynamic_pointer_cast<NowDeviceController>(vc->contentItem()) : nullptr;
    }
    [[nodiscard]] SplitHomeToolbarNormalView* toolbarButton(std::string_view identifier) const {
        auto* vc = homeVC();
        return vc && vc->toolbar() ? dynamic_cast<SplitHomeToolbarNormalView*>(vc->toolbar()->itemView(identifier))
                                   : nullptr;
    }
    [[nodiscard]] CustomOutlineScrollView* list() const {
        auto* vc = homeVC();
        auto page = vc ? std::dynamic_pointer_cast<SwitchDeviceViewController>(vc->switchItem()) : nullptr;
        return page && page->switchDeviceView() ? page->switchDeviceView()->outlineView() : nullptr;
    }
    [[nodiscard]] QWidget* deviceRow(const QString& name) const {
        if (!list())
            return nullptr;
        for (const auto& [path, cell] : list()->rowCells())
            if (auto* row = dynamic_cast<SwitchDeviceItemTableCell*>(cell.data());
                row && row->titleLabel()->stringValue() == name)
                return row;
        return nullptr;
    }
    [[nodiscard]] QWidget* sectionRow(const QString& title) const {
        if (!list())
            return nullptr;
        for (const auto& section : list()->sectionViews())
            if (auto* row = dynamic_cast<SwitchDeviceTableSectionView*>(section.data());
                row && row->titleLabel()->stringValue() == title)
                return row;
        return nullptr;
    }
    [[nodiscard]] std::shared_ptr<VersionUpdateMessageViewController> whatsNew() const {
        for (const auto& shownVC : homeVC()->presentedViewControllers())
            if (auto found = std::dynamic_pointer_cast<VersionUpdateMessageViewController>(shownVC))
                return found;
        return nullptr;
    }

    void openHome(const std::function<void(QWidget*)>& onSheet = nullptr) {
        delegate->setupRootWindow(true);
        ASSERT_NE(home(), nullptr);
        ASSERT_TRUE(waitFor([&] { return homeVC() && whatsNew() != nullptr && whatsNew()->view()->isVisible(); }));
        XvfbApplication::settle(300);
        if (onSheet)
            onSheet(whatsNew()->view()->window());
        click(&whatsNew()->alertView().cancelButton());
        ASSERT_TRUE(waitFor([&] { return whatsNew() == nullptr; }));
        ASSERT_TRUE(waitFor([&] {
            auto page = nowPage();
            return page && page->desktopView() && page->desktopView()->deviceInfo() &&
                   page->desktopView()->isVisible() && list() && !list()->rowCells().empty();
        }));
        XvfbApplication::settle(300);
        QWidget* window = home()->home()->window();
        window->activateWindow();
        ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }));
    }

    FileTransferWindowController* openTransferWindow() {
        auto deviceModel = std::make_shared<DeviceModel>();
        deviceModel->deviceID = kHomeDevice;
        auto& rooms = ControllerRoomManager::shared();
        rooms.currentSelectDeviceId = kHomeDevice;
        rooms.switchTo(kHomeDevice);
        auto* controller = FileTransferProgramWiring::openFileTransferWindow(
            delegate, HomeDeviceViewModel::controlInput(deviceModel, HomeDeviceViewModel::programWindows(), false));
        if (!controller)
            return nullptr;
        auto& model = *controller->contentVC().viewModel();
        EXPECT_TRUE(waitFor([&] { return !model.remoteFileDataSource.empty(); }));
        XvfbApplication::settle(300);
        return controller;
    }

    void expectHeardAsShown(QWidget* window, const char* name, std::optional<std::string> windowName = std::nullopt) {
        ASSERT_NE(window, nullptr) << name;
        const auto nodes = reader.walk();
        ASSERT_FALSE(nodes.empty()) << name;
        auto faults = faultsHeard(window, nodes);
        if (const auto* node = ScreenReader::find(nodes, ScreenReader::pathOf(window));
            node && windowName && node->name.toStdString() != *windowName)
            faults.push_back("the window is heard as \"" + node->name.toStdString() + "\", not \"" + *windowName +
                             "\"");
        // Inside a window nothing reads as a window of its own: a frame there is a nameless border.
        std::set<QString> inside = {ScreenReader::pathOf(window)};
        for (const auto& node : nodes)
            if (inside.count(node.parent)) {
                inside.insert(node.path);
                if (node.role == "frame")
                    faults.push_back("a part of the window reads as a frame \"" + node.name.toStdString() + "\"");
            }
        // An alert's texts are read as they show, each its own text.
        if (qobject_cast<QMessageBox*>(window))
            for (QLabel* label : window->findChildren<QLabel*>()) {
                if (!shown(label) || label->text().trimmed().isEmpty())
                    continue;
                const auto* node = ScreenReader::find(nodes, ScreenReader::pathOf(label));
                if (!node)
                    faults.push_back("the text \"" + label->text().toStdString() + "\" is not on the desktop");
                else if (node->role != "label" && node->role != "static")
                    faults.push_back("the text \"" + label->text().toStdString() + "\" reads as \"" +
                                     node->role.toStdString() + "\"");
                else if (node->name != label->text())
                    faults.push_back("the text \"" + label->text().toStdString() + "\" is heard as \"" +
                                     node->name.toStdString() + "\"");
            }
        EXPECT_TRUE(faults.empty()) << name << ":" << joined(faults);
        // One window has the keyboard, and only that one says it is active.
        int active = 0;
        for (const auto& node : nodes)
            if (node.depth == 1 && node.is("active"))
                ++active;
        EXPECT_LE(active, 1) << name << ": windows claiming to be active";
    }

    ScreenReader::Node nodeOf(QObject* object) {
        const auto found = reader.node(ScreenReader::pathOf(object));
        EXPECT_TRUE(found.has_value()) << "no node for " << (object ? object->metaObject()->className() : "nothing");
        return found.value_or(ScreenReader::Node{});
    }

    [[nodiscard]] QMessageBox* shownAlert() const {
        return qobject_cast<QMessageBox*>(SheetAttachment::shownSheet(home()->home()->window()));
    }
    template <class Page> [[nodiscard]] std::shared_ptr<Page> shownSheet() const {
        for (const auto& shownVC : homeVC()->presentedViewControllers())
            if (auto page = std::dynamic_pointer_cast<Page>(shownVC);
                page && page->isViewLoaded() && page->view()->isVisible())
                return page;
        return nullptr;
    }
    [[nodiscard]] QAbstractButton* alertButton(QMessageBox* alert, const std::string& title) const {
        for (QAbstractButton* button : alert->buttons())
            if (button->text() == text(title))
                return button;
        return nullptr;
    }

    ScreenReader reader;
    fs::path local;
    std::map<std::string, std::shared_ptr<FakeKeyValueStore>> stores;
};

// The home window with its sheet, the account popover, Settings, the deletion window, Remote Assistance and the
// transfer window: every control heard as the screen shows it, and the windows as frames or dialogs with names.
TEST_F(AccessibilityOverAtSpiTest, EveryControlIsHeardAsTheScreenShowsIt) {
    ASSERT_NO_FATAL_FAILURE(openHome([&](QWidget* sheet) { expectHeardAsShown(sheet, "what's-new sheet"); }));
    QWidget* window = home()->home()->window();
    expectHeardAsShown(window, "home window");
    // Back and Forward have nowhere to go yet: push buttons, disabled, without an action.
    for (auto identifier : {SpiltHomeToolbarIdentifier::back, SpiltHomeToolbarIdentifier::forward}) {
        auto* item = toolbarButton(identifier);
        ASSERT_NE(item, nullptr);
        const auto node = nodeOf(item);
        EXPECT_EQ(node.role.toStdString(), "push button");
        EXPECT_EQ(node.is("enabled"), !item->isDisable());
        EXPECT_FALSE(item->accessibleName().isEmpty());
        EXPECT_EQ(node.name.toStdString(), item->accessibleName().toStdString());
    }

    // The account popover, opened with the screen reader's press.
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(toolbarButton(SpiltHomeToolbarIdentifier::showUserInfo)), "Press"));
    ASSERT_TRUE(waitWithTimers([&] { return homeVC()->userPopover() && homeVC()->userPopover()->isVisible(); }));
    XvfbApplication::settle(300);
    expectHeardAsShown(homeVC()->userPopover()->window(), "account popover");
    auto* user = childrenOfType<SplitHomeUserView>(homeVC()->userPopover()->window()).front();
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(&user->settingButton()), "Press"));
    AppSettingSwiftUIView* settings = nullptr;
    ASSERT_TRUE(waitWithTimers([&] { return (settings = findOpen<AppSettingSwiftUIView>()) != nullptr; }));
    XvfbApplication::settle(300);
    expectHeardAsShown(settings->window(), "Settings");

    auto rows = childrenOfType<AppSettingRow>(settings);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(rows[1]->logoutButton()), "Press"));
    DeleteAccountView* deletion = nullptr;
    ASSERT_TRUE(waitWithTimers([&] { return (deletion = findOpen<DeleteAccountView>()) != nullptr; }));
    XvfbApplication::settle(300);
    expectHeardAsShown(deletion->window(), "account deletion, step 1");
    deletion->window()->close();
    settings->window()->close();
    ASSERT_TRUE(waitFor([&] { return findOpen<AppSettingSwiftUIView>() == nullptr; }));

    // Remote Assistance, through its row of the list.
    window->activateWindow();
    ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }));
    QWidget* assistanceRow = sectionRow(text(Localizable::Assistance::title()));
    ASSERT_NE(assistanceRow, nullptr);
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(assistanceRow), "Press"));
    DeviceAssistView* form = nullptr;
    ASSERT_TRUE(waitWithTimers([&] {
        auto page = std::dynamic_pointer_cast<DeviceAssistViewController>(homeVC()->contentItem());
        form = page ? page->deviceAssistView() : nullptr;
        return form && form->isVisible();
    }));
    XvfbApplication::settle(300);
    if (form->guideViewPopup() && form->guideViewPopup()->popover().isShown()) {
        key(XK_Escape);
        XvfbApplication::settle(300);
    }
    // Something typed shows both clear buttons; each is named by the field it clears.
    ASSERT_TRUE(reader.setText(ScreenReader::pathOf(form->deviceIdTextField()), "123456789"));
    ASSERT_TRUE(reader.setText(ScreenReader::pathOf(form->deviceCodeTextField()), "1234"));
    XvfbApplication::settle(300);
    expectHeardAsShown(window, "Remote Assistance");
    for (const auto& [clear, field] : {std::pair{form->clearDeviceIdButton(), Localizable::Assistance::remoteID()},
                                       std::pair{form->clearDeviceCodeButton(), Localizable::Assistance::remoteCode()}})
        EXPECT_EQ(nodeOf(clear).name.toStdString(), "Clear " + field);

    // The transfer window: nothing chosen and nothing to transfer, so Start, Pause All, Cancel All, Clear Finished
    // and both Send buttons are drawn disabled, and heard so.
    auto* transfer = openTransferWindow();
    ASSERT_NE(transfer, nullptr);
    transfer->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return transfer->window()->isActiveWindow(); }));
    expectHeardAsShown(transfer->window(), "transfer window");
    FileTransferView& view = transfer->contentVC().fileTransferView();
    for (QWidget* button : std::initializer_list<QWidget*>{view.startTaskButton, view.stopTaskButton,
                                                           view.cancelAllButton, view.removeDoneButton,
                                                           view.sentLocalFilesButton, view.sentRemoteFilesButton}) {
        SCOPED_TRACE(described(button));
        const auto node = nodeOf(button);
        EXPECT_EQ(node.role.toStdString(), "push button");
        EXPECT_EQ(node.is("enabled"), ownEnabled(button));
        if (!ownEnabled(button)) {
            EXPECT_TRUE(node.actions.isEmpty());
        }
    }
}

// Settings' close-behaviour pop-up says its choice, and its list says which entry that is; the switch tells when
// it turns.
TEST_F(AccessibilityOverAtSpiTest, TheClosePopUpSaysItsChoiceAndTheSwitchTellsWhenItTurns) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    delegate->openAutoManagedWindow("AppSettingWindowController");
    AppSettingSwiftUIView* settings = nullptr;
    ASSERT_TRUE(waitWithTimers([&] { return (settings = findOpen<AppSettingSwiftUIView>()) != nullptr; }));
    XvfbApplication::settle(300);
    auto rows = childrenOfType<AppSettingRow>(settings);
    ASSERT_EQ(rows.size(), 2u);
    QToolButton* popUp = rows[0]->closeWindowMenu();
    (void)reader.walk();
    const auto node = nodeOf(popUp);
    EXPECT_EQ(node.role.toStdString(), "combo box");
    ASSERT_TRUE(node.text.has_value()) << "the pop-up has no text";
    EXPECT_EQ(node.text->toStdString(), popUp->text().toStdString());
    EXPECT_EQ(node.text->toStdString(), AppSettingViewModel::closeWindowTitle(AppSettingCloseWindowType::hideToMenu));
    // Its list, a child of the pop-up: the entries in order, the shown choice checked.
    const auto nodes = reader.walk();
    std::vector<const ScreenReader::Node*> entries;
    QString listPath;
    for (const auto& item : nodes)
        if (item.parent == node.path)
            listPath = item.path;
    for (const auto& item : nodes)
        if (!listPath.isEmpty() && item.parent == listPath)
            entries.push_back(&item);
    ASSERT_EQ(entries.size(), 2u) << "the pop-up's list is not its child";
    EXPECT_EQ(entries[0]->name.toStdString(),
              AppSettingViewModel::closeWindowTitle(AppSettingCloseWindowType::hideToMenu));
    EXPECT_EQ(entries[1]->name.toStdString(),
              AppSettingViewModel::closeWindowTitle(AppSettingCloseWindowType::exitApp));
    EXPECT_TRUE(entries[0]->is("checked"));
    EXPECT_FALSE(entries[1]->is("checked"));

    // The switch, turned by the screen reader, tells that it turned.
    ScalableSwitch* autoStart = rows[0]->autoStartSwitch();
    (void)reader.events();
    const bool wasOn = autoStart->isOn();
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(autoStart), "Toggle"));
    XvfbApplication::settle(300);
    const auto events = reader.events();
    EXPECT_TRUE(heard(events, "object:state-changed:checked", ScreenReader::pathOf(autoStart))) << listed(events);
    EXPECT_EQ(nodeOf(autoStart).is("checked"), autoStart->isOn()) << "was on: " << wasOn;
}

// Account deletion's second step, done by the screen reader alone: the code typed, the tick toggled and heard to
// turn, the model and the screen following it, Delete heard disabled until it can act and then pressed.
TEST_F(AccessibilityOverAtSpiTest, TheDeletionIsConfirmedOverAtSpiAlone) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    delegate->openAutoManagedWindow("AppSettingWindowController");
    AppSettingSwiftUIView* settings = nullptr;
    ASSERT_TRUE(waitWithTimers([&] { return (settings = findOpen<AppSettingSwiftUIView>()) != nullptr; }));
    XvfbApplication::settle(300);
    auto rows = childrenOfType<AppSettingRow>(settings);
    ASSERT_EQ(rows.size(), 2u);
    (void)reader.walk();
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(rows[1]->logoutButton()), "Press"));
    DeleteAccountView* deletion = nullptr;
    ASSERT_TRUE(waitWithTimers([&] { return (deletion = findOpen<DeleteAccountView>()) != nullptr; }));
    XvfbApplication::settle(300);
    QScrollBar* terms = deletion->step1()->termsBox()->verticalScrollBar();
    terms->setValue(terms->maximum());
    ASSERT_TRUE(waitFor([&] { return deletion->step1()->nextButton()->isEnabled(); }));
    (void)reader.walk();
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(deletion->step1()->nextButton()), "Press"));
    ASSERT_TRUE(waitFor([&] { return deletion->step2()->isVisible(); }));
    XvfbApplication::settle(300);
    DeleteAccountStep2View* step2 = deletion->step2();
    DeleteAccountViewModel& model = deletion->viewModel();
    (void)reader.walk();

    // Nothing confirmed: Delete is drawn dimmed and heard disabled.
    auto deleteNode = nodeOf(step2->deleteButton());
    EXPECT_FALSE(deleteNode.is("enabled"));
    EXPECT_TRUE(deleteNode.actions.isEmpty());
    ASSERT_TRUE(reader.setText(ScreenReader::pathOf(step2->codeField()), "123456"));
    ASSERT_TRUE(waitFor([&] { return model.verificationCode.value() == "123456"; }));
    EXPECT_FALSE(nodeOf(step2->deleteButton()).is("enabled"));

    // The tick, toggled by the screen reader: the model takes it, and it is heard to turn.
    auto tickNode = nodeOf(step2->confirmButton());
    EXPECT_EQ(tickNode.role.toStdString(), "check box");
    EXPECT_EQ(tickNode.name.toStdString(), step2->confirmText()->text().toStdString());
    EXPECT_FALSE(tickNode.is("checked"));
    (void)reader.events();
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(step2->confirmButton()), "Toggle"));
    ASSERT_TRUE(waitFor([&] { return model.hasConfirmedInformation.value(); })) << "the tick never reached the model";
    XvfbApplication::settle(300);
    EXPECT_TRUE(nodeOf(step2->confirmButton()).is("checked"));
    const auto events = reader.events();
    EXPECT_TRUE(heard(events, "object:state-changed:checked", ScreenReader::pathOf(step2->confirmButton()), 1))
        << listed(events);
    EXPECT_TRUE(model.canDelete());
    deleteNode = nodeOf(step2->deleteButton());
    EXPECT_TRUE(deleteNode.is("enabled"));
    EXPECT_EQ(deleteNode.name.toStdString(), Localizable::delete_());

    // Pressed by the screen reader, the deletion starts.
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(step2->deleteButton()), "Press"));
    EXPECT_TRUE(waitFor([&] { return model.isDeleting.value(); }));
}

// The device list followed with the arrow keys, as a screen reader hears it: each row the keys reach is the focused
// node, named by its title, and told as it is reached; the rows come in the order shown, named by what they show.
TEST_F(AccessibilityOverAtSpiTest, TheDeviceListIsFollowedWithTheArrows) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    CustomOutlineScrollView* tree = list();
    ASSERT_NE(tree, nullptr);
    const auto nodes = reader.walk();
    const auto* treeNode = ScreenReader::find(nodes, ScreenReader::pathOf(tree));
    ASSERT_NE(treeNode, nullptr);
    EXPECT_EQ(treeNode->role.toStdString(), "tree");
    EXPECT_EQ(treeNode->name.toStdString(), Localizable::Home::Device::title());

    // The rows under the list, top-down as the screen shows them.
    std::vector<QWidget*> onScreen;
    for (const auto& section : tree->sectionViews())
        if (section && shown(section))
            onScreen.push_back(section);
    for (const auto& [path, cell] : tree->rowCells())
        if (cell && shown(cell))
            onScreen.push_back(cell);
    std::sort(onScreen.begin(), onScreen.end(),
              [&](QWidget* a, QWidget* b) { return a->mapTo(tree, QPoint()).y() < b->mapTo(tree, QPoint()).y(); });
    std::vector<QString> heardOrder;
    for (const auto& node : nodes)
        if (node.parent == treeNode->path && !node.is("invisible"))
            heardOrder.push_back(node.path);
    std::vector<QString> shownOrder;
    for (QWidget* row : onScreen)
        shownOrder.push_back(ScreenReader::pathOf(row));
    EXPECT_EQ(heardOrder, shownOrder) << "the rows are not heard in the order shown";
    for (QWidget* row : onScreen) {
        const auto* node = ScreenReader::find(nodes, ScreenReader::pathOf(row));
        ASSERT_NE(node, nullptr);
        // The toolkit's bridge gives a tree's row the role of a table cell, as for its own trees.
        EXPECT_TRUE(node->role == "tree item" || node->role == "table cell") << node->role.toStdString();
        EXPECT_EQ(node->name.toStdString(), shownTexts(row).toStdString());
    }
    // "My Devices" opens its rows, and says so.
    QWidget* mine = sectionRow(text(Localizable::Home::RemoteList::myDevice()));
    ASSERT_NE(mine, nullptr);
    const auto* mineNode = ScreenReader::find(nodes, ScreenReader::pathOf(mine));
    ASSERT_NE(mineNode, nullptr);
    EXPECT_TRUE(mineNode->is("expandable"));
    EXPECT_TRUE(mineNode->is("expanded"));

    // The keys reach the list; each arrow moves the focus to the next row, told as the screen reader hears it.
    for (int press = 0; press < 30 && QApplication::focusWidget() != tree; ++press)
        key(XK_Tab);
    ASSERT_EQ(QApplication::focusWidget(), tree);
    XvfbApplication::settle(300);
    (void)reader.events();
    std::vector<QWidget*> walked;
    for (int press = 0; press < 3; ++press) {
        key(XK_Down);
        XvfbApplication::settle(300);
        CustomOutlineBaseCellView* chosen = nullptr;
        for (QWidget* row : onScreen)
            if (auto* cell = dynamic_cast<CustomOutlineBaseCellView*>(row); cell && cell->isSelected())
                chosen = cell;
        ASSERT_NE(chosen, nullptr);
        const QString path = ScreenReader::pathOf(chosen);
        const auto events = reader.events();
        EXPECT_TRUE(heard(events, "object:state-changed:focused", path, 1) || heard(events, "focus:", path))
            << "no focus on " << shownTexts(chosen).toStdString() << listed(events);
        const auto node = nodeOf(chosen);
        EXPECT_TRUE(node.is("focused"));
        EXPECT_TRUE(node.is("selected"));
        EXPECT_EQ(node.name.toStdString(), shownTexts(chosen).toStdString());
        walked.push_back(chosen);
    }
    // Each arrow moved to the row just below the one before, as the screen shows them.
    for (size_t step = 1; step < walked.size(); ++step) {
        const auto before = std::find(onScreen.begin(), onScreen.end(), walked[step - 1]);
        const auto after = std::find(onScreen.begin(), onScreen.end(), walked[step]);
        EXPECT_EQ(after - before, 1) << shownTexts(walked[step - 1]).toStdString() << " then "
                                     << shownTexts(walked[step]).toStdString();
    }
}

// The "Currently in Use" bar of a device others control: a node with an action and a Tab stop, and Tab then reaches
// each controller's Disconnect behind it.
TEST_F(AccessibilityOverAtSpiTest, TheInUseBarAndItsDisconnectButtonsAreReachedWithTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    ASSERT_TRUE(waitFor([&] { return deviceRow(QStringLiteral("Travel Laptop")) != nullptr; }));
    click(deviceRow(QStringLiteral("Travel Laptop")));
    NowDeviceControllingMiniStateView* bar = nullptr;
    ASSERT_TRUE(waitFor([&] {
        auto page = nowPage();
        bar = page ? page->controllingMiniView() : nullptr;
        return bar && bar->isVisible() && bar->disconnectAllButton()->isVisible();
    }));
    XvfbApplication::settle(300);
    (void)reader.walk();
    const auto node = nodeOf(bar);
    EXPECT_EQ(node.role.toStdString(), "push button");
    EXPECT_TRUE(node.name.startsWith(text(Localizable::NowDevice::Controlled::top()))) << node.name.toStdString();
    EXPECT_TRUE(node.actions.contains("Press"));
    EXPECT_TRUE(node.is("expandable"));
    EXPECT_FALSE(node.is("expanded"));

    // Tab stops at the bar; Space opens it; Tab then reaches each controller's Disconnect.
    for (int press = 0; press < 40 && QApplication::focusWidget() != bar; ++press)
        key(XK_Tab);
    ASSERT_EQ(QApplication::focusWidget(), bar) << "the bar is no Tab stop";
    key(XK_space);
    ASSERT_TRUE(waitWithTimers([&] { return bar->isExpand() && nowPage()->controllingListView()->isVisible(); }));
    XvfbApplication::settle(500);
    EXPECT_TRUE(nodeOf(bar).is("expanded"));
    auto cells = childrenOfType<NowDeviceControllerUserCellView>(nowPage()->controllingListView());
    std::vector<QWidget*> disconnects;
    for (auto* cell : cells)
        if (shown(cell->disconnectButton()))
            disconnects.push_back(cell->disconnectButton());
    ASSERT_FALSE(disconnects.empty());
    std::vector<QWidget*> reached;
    for (int press = 0; press < 10; ++press) {
        key(XK_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    // Right after the bar's own Disconnect All, before the card below it, as the screen shows them.
    const auto card = std::find(reached.begin(), reached.end(),
                                static_cast<QWidget*>(nowPage()->desktopView()->fileTransferButton()));
    for (QWidget* disconnect : disconnects) {
        const auto at = std::find(reached.begin(), reached.end(), disconnect);
        EXPECT_NE(at, reached.end()) << "a Disconnect is no Tab stop";
        EXPECT_LT(at - reached.begin(), card - reached.begin()) << "a Disconnect comes after the card below it";
        const auto heardNode = nodeOf(disconnect);
        EXPECT_EQ(heardNode.role.toStdString(), "push button");
        EXPECT_TRUE(heardNode.actions.contains("Press"));
    }
}

// The alerts a user meets on the home window, each heard with both its lines and its buttons by their titles, and
// answered by the screen reader's press alone: Sign Out's, the first pin's notice, and the take-over question.
TEST_F(AccessibilityOverAtSpiTest, EveryAlertIsHeardWholeAndAnsweredOverAtSpi) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    QPointer<QMessageBox> alert;
    // Sign Out, as the account popover's button asks for it; Cancel, pressed by the screen reader, keeps the user in.
    homeVC()->toolBarMenuAction(SpiltHomeToolBarMenuAction::logout);
    ASSERT_TRUE(waitWithTimers([&] { return (alert = shownAlert()) != nullptr; }));
    XvfbApplication::settle(300);
    expectHeardAsShown(alert, "sign-out alert");
    QAbstractButton* cancel = alertButton(alert, Localizable::Alert::no());
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(cancel), "Press")) << "Cancel cannot be pressed";
    ASSERT_TRUE(waitWithTimers([&] { return alert.isNull() || !alert->isVisible(); }));
    EXPECT_TRUE(UserManager::shared().token.get().has_value()) << "Cancel signed out";
    QWidget* window = home()->home()->window();
    window->activateWindow();
    ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }));

    // The first pin's notice, from the quick-start list's add entry; its Confirm opens Add Apps.
    auto* apps = nowPage()->appListView();
    ASSERT_NE(apps, nullptr);
    KeyValueStorageManager::shared().showGuideForFirstPinApp.set(false);
    (void)reader.walk();
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(apps->cell(apps->numberOfItems() - 1)), "Press"));
    ASSERT_TRUE(waitWithTimers([&] { return (alert = shownAlert()) != nullptr; }))
        << "active: " << (QApplication::activeWindow() ? described(QApplication::activeWindow()) : "none");
    XvfbApplication::settle(300);
    expectHeardAsShown(alert, "first pin's notice");
    QAbstractButton* confirm = alertButton(alert, Localizable::confirm());
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(confirm), "Press")) << "Confirm cannot be pressed";
    std::shared_ptr<AddAppViewController> addApps;
    ASSERT_TRUE(waitWithTimers([&] { return (addApps = shownSheet<AddAppViewController>()) != nullptr; }));
    ASSERT_TRUE(waitWithTimers([&] { return addApps->rowView(1) != nullptr; }));
    XvfbApplication::settle(300);
    expectHeardAsShown(addApps->view()->window(), "Add Apps", Localizable::Device::App::Management::Append::title());
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(addApps->cancelButton()), "Press"));
    ASSERT_TRUE(waitWithTimers([&] { return shownSheet<AddAppViewController>() == nullptr; }));
    window->activateWindow();
    ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }));

    // The take-over question of a device someone else controls, asked by the screen reader's press on its desktop.
    ASSERT_TRUE(waitFor([&] { return deviceRow(QStringLiteral("Travel Laptop")) != nullptr; }));
    click(deviceRow(QStringLiteral("Travel Laptop")));
    ASSERT_TRUE(waitWithTimers([&] {
        auto page = nowPage();
        return page && page->desktopView() && page->desktopView()->deviceInfo() &&
               page->desktopView()->deviceInfo()->alias == "Travel Laptop";
    }));
    XvfbApplication::settle(300);
    (void)reader.walk();
    ASSERT_EQ(nowPage()->desktopView()->deviceInfo()->localStatus, DeviceLocalStatus::hasConnectByOther);
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(nowPage()->desktopView()->hoverView()), "Press"));
    ASSERT_TRUE(waitWithTimers([&] { return (alert = shownAlert()) != nullptr; }))
        << "active: " << (QApplication::activeWindow() ? described(QApplication::activeWindow()) : "none");
    XvfbApplication::settle(300);
    expectHeardAsShown(alert, "take-over question");
    cancel = alertButton(alert, Localizable::Alert::no());
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(cancel), "Press"));
    EXPECT_TRUE(waitWithTimers([&] { return alert.isNull() || !alert->isVisible(); }));
}

// An application ticked in Add Apps with the keyboard alone: Tab reaches the rows, each a check box named by the
// application it shows; the arrows move between them, and Space ticks one, heard to turn and taken by the model.
TEST_F(AccessibilityOverAtSpiTest, AnAppIsTickedInAddAppsWithTheKeyboardAlone) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    KeyValueStorageManager::shared().showGuideForFirstPinApp.set(true);
    auto* apps = nowPage()->appListView();
    ASSERT_NE(apps, nullptr);
    click(apps->cell(apps->numberOfItems() - 1));
    std::shared_ptr<AddAppViewController> sheet;
    ASSERT_TRUE(waitWithTimers([&] { return (sheet = shownSheet<AddAppViewController>()) != nullptr; }));
    ASSERT_TRUE(waitWithTimers([&] { return sheet->rowView(2) != nullptr; }));
    XvfbApplication::settle(300);
    const auto nodes = reader.walk();
    const auto* field = ScreenReader::find(nodes, ScreenReader::pathOf(sheet->searchTextFiled()));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->name.toStdString(), sheet->searchTextFiled()->placeholderText().toStdString());

    AddAppTableViewCell* row = nullptr;
    for (int press = 0; press < 20 && !row; ++press) {
        key(XK_Tab);
        row = dynamic_cast<AddAppTableViewCell*>(QApplication::focusWidget());
    }
    ASSERT_NE(row, nullptr) << "Tab never reaches a row";
    XvfbApplication::settle(300);
    (void)reader.events();
    key(XK_Down);
    XvfbApplication::settle(300);
    auto* next = dynamic_cast<AddAppTableViewCell*>(QApplication::focusWidget());
    ASSERT_NE(next, nullptr) << "Down leaves the rows";
    EXPECT_NE(next, row) << "Down does not move";
    EXPECT_GT(next->y(), row->y());
    row = next;
    const QString path = ScreenReader::pathOf(row);
    auto events = reader.events();
    EXPECT_TRUE(heard(events, "object:state-changed:focused", path, 1) || heard(events, "focus:", path))
        << listed(events);
    auto node = nodeOf(row);
    EXPECT_EQ(node.role.toStdString(), "check box");
    EXPECT_EQ(node.name.toStdString(), row->appNameLabel()->stringValue().toStdString());
    EXPECT_TRUE(node.is("focused"));
    EXPECT_FALSE(node.is("checked"));
    EXPECT_TRUE(node.actions.contains("Toggle"));

    key(XK_space);
    ASSERT_TRUE(waitFor([&] { return !sheet->addAppModel().choosedApps.empty(); })) << "Space ticked nothing";
    XvfbApplication::settle(300);
    EXPECT_EQ(sheet->addAppModel().choosedApps.front()->name, row->appModel->name);
    EXPECT_TRUE(row->isChoosed);
    EXPECT_TRUE(nodeOf(row).is("checked"));
    events = reader.events();
    EXPECT_TRUE(heard(events, "object:state-changed:checked", path, 1)) << listed(events);
    EXPECT_TRUE(sheet->appendButton()->isEnabled());
    screenshot(sheet->view()->window(), QStringLiteral("add-apps-ticked-by-keyboard.png"));
    key(XK_space);
    EXPECT_TRUE(waitFor([&] { return sheet->addAppModel().choosedApps.empty(); })) << "Space does not untick";
}

// Manage Apps, from the quick-start list's manager button: each remove button named by the application it removes.
TEST_F(AccessibilityOverAtSpiTest, ManageAppsIsHeardAsTheScreenShowsIt) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    auto* apps = nowPage()->appListView();
    ASSERT_NE(apps, nullptr);
    (void)reader.walk();
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(apps->appManagerButton()), "Press"));
    std::shared_ptr<ManageAppViewController> sheet;
    ASSERT_TRUE(waitWithTimers([&] { return (sheet = shownSheet<ManageAppViewController>()) != nullptr; }));
    XvfbApplication::settle(300);
    expectHeardAsShown(sheet->view()->window(), "Manage Apps");
}

// All Devices, from its row of the list: its rows' buttons and the banner above them, its text, link and close
// button, are heard and can be reached from the desktop.
TEST_F(AccessibilityOverAtSpiTest, AllDevicesAndItsBannerAreHeardAsTheScreenShowsThem) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    QWidget* window = home()->home()->window();
    QWidget* allRow = sectionRow(text(Localizable::Home::RemoteList::allDevice()));
    if (!allRow)
        allRow = deviceRow(text(Localizable::Home::RemoteList::allDevice()));
    ASSERT_NE(allRow, nullptr);
    (void)reader.walk();
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(allRow), "Press"));
    DeviceListGuideView* banner = nullptr;
    ASSERT_TRUE(waitWithTimers([&] {
        for (auto* found : childrenOfType<DeviceListGuideView>(window))
            if (shown(found))
                banner = found;
        return banner != nullptr;
    }));
    XvfbApplication::settle(300);
    expectHeardAsShown(window, "All Devices");
    const auto nodes = reader.walk();
    for (QWidget* part : std::initializer_list<QWidget*>{banner, banner->closeButton(), banner->descLabel()}) {
        SCOPED_TRACE(described(part));
        EXPECT_NE(ScreenReader::find(nodes, ScreenReader::pathOf(part)), nullptr) << "not reachable from the desktop";
    }
}

// A control window: its controls as the screen shows them, the picture of the device's screen named, and its
// screen tabs under a tab list, heard left to right as they show.
TEST_F(AccessibilityOverAtSpiTest, TheControlWindowIsHeardAsTheScreenShowsIt) {
    auto* control = openControlWindowTo(kHomeDevice);
    ASSERT_NE(control, nullptr);
    QWidget* window = control->window();
    XvfbApplication::settle(500);
    expectHeardAsShown(window, "control window");
    const auto nodes = reader.walk();
    for (auto* picture : childrenOfType<ControlEventView>(window)) {
        if (!shown(picture))
            continue;
        const auto* node = ScreenReader::find(nodes, ScreenReader::pathOf(picture));
        ASSERT_NE(node, nullptr) << "the picture is not on the desktop";
        EXPECT_FALSE(node->name.trimmed().isEmpty()) << "the picture has no name";
    }
    std::vector<WindowTabCell*> tabs;
    for (auto* tab : childrenOfType<WindowTabCell>(window))
        if (shown(tab))
            tabs.push_back(tab);
    ASSERT_FALSE(tabs.empty());
    std::sort(tabs.begin(), tabs.end(), [&](WindowTabCell* a, WindowTabCell* b) {
        return a->mapTo(window, QPoint()).x() < b->mapTo(window, QPoint()).x();
    });
    const auto* first = ScreenReader::find(nodes, ScreenReader::pathOf(tabs.front()));
    ASSERT_NE(first, nullptr);
    const auto* list = ScreenReader::find(nodes, first->parent);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role.toStdString(), "page tab list");
    std::vector<std::string> heardOrder;
    for (const auto& node : nodes)
        if (node.parent == list->path && node.role == "page tab")
            heardOrder.push_back(node.name.toStdString());
    std::vector<std::string> shownOrder;
    for (auto* tab : tabs)
        shownOrder.push_back(tab->title().toStdString());
    EXPECT_EQ(heardOrder, shownOrder) << "the tabs are not heard in the order shown";
}

// The what's-new sheet on each of its slides, moved on by the screen reader's press on Next: the sheet is known by
// the slide it shows, and only that slide's texts read as showing.
TEST_F(AccessibilityOverAtSpiTest, WhatsNewIsHeardOnEachSlideAsItShows) {
    ASSERT_NO_FATAL_FAILURE(openHome([&](QWidget* sheet) {
        VersionUpdateMessageAlertView& alert = whatsNew()->alertView();
        const auto& pages = alert.pages();
        ASSERT_GT(pages.size(), 1u);
        for (size_t slide = 0; slide < pages.size(); ++slide) {
            SCOPED_TRACE("slide " + std::to_string(slide));
            XvfbApplication::settle(300);
            const int shownSlide = alert.pageControl().currentPage();
            expectHeardAsShown(sheet, "what's-new sheet",
                               pages[size_t(shownSlide)]->titleLabel().stringValue().toStdString());
            const auto nodes = reader.walk();
            for (size_t other = 0; other < pages.size(); ++other)
                for (QWidget* label :
                     std::initializer_list<QWidget*>{&pages[other]->titleLabel(), &pages[other]->descLabel()}) {
                    const auto* node = ScreenReader::find(nodes, ScreenReader::pathOf(label));
                    const bool showing = node && node->is("showing");
                    EXPECT_EQ(showing, int(other) == shownSlide)
                        << "slide " << other << "'s \"" << static_cast<CustomLabel*>(label)->stringValue().toStdString()
                        << "\" reads as " << (showing ? "showing" : "not showing");
                }
            if (slide + 1 < pages.size()) {
                ASSERT_TRUE(reader.act(ScreenReader::pathOf(&alert.nextButton()), "Press"));
            }
        }
    }));
}

// An offline device's page: its card's File Transfer and its quick-start tiles are drawn dim and do nothing, and
// are heard disabled with nothing to press.
TEST_F(AccessibilityOverAtSpiTest, AnOfflineDevicesDimControlsAreHeardDisabled) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    ASSERT_TRUE(waitFor([&] { return deviceRow(QStringLiteral("iPhone")) != nullptr; }));
    click(deviceRow(QStringLiteral("iPhone")));
    ASSERT_TRUE(waitWithTimers([&] {
        auto page = nowPage();
        return page && page->desktopView() && page->desktopView()->deviceInfo() &&
               page->desktopView()->deviceInfo()->alias == "iPhone" &&
               page->desktopView()->fileTransferButton()->deviceStatus == DeviceLocalStatus::offline;
    }));
    XvfbApplication::settle(300);
    expectHeardAsShown(home()->home()->window(), "offline device");
    const auto node = nodeOf(nowPage()->desktopView()->fileTransferButton());
    EXPECT_FALSE(node.is("enabled"));
    EXPECT_TRUE(node.actions.isEmpty());
}

} // namespace
