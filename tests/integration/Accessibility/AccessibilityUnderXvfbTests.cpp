// What a screen reader gets from the program: every window opened by the program's delegate and wiring (sign-in,
// home with its sheet, popover and menu, Settings, account deletion, Remote Assistance, a control window, the
// transfer window), asked through the toolkit's accessibility interface for the role, name and state of every
// control the user can act on, and pressed or toggled through it as a screen reader would.

#include "AppDelegate/AppSettingProgramWiring.h"
#include "AppDelegate/FileTransferProgramWiring.h"
#include "AppDelegate/ProgramServicesWindows.h"
#include "Common/ControllerRoom/ControllerRoomManager.h"
#include "Common/Storage/FileTransferStoreManager+Models.h"
#include "Common/Storage/FileTransferStoreManager.h"
#include "Common/UI/CommonPopoverHandle.h"
#include "Common/UI/CustomOutlineScrollView.h"
#include "Common/UI/MyLabel.h"
#include "Common/UI/QtShellWindow.h"
#include "Common/UI/ScalableSwitch.h"
#include "Common/UI/StandardWindowButtonView.h"
#include "Module/AppSetting/View/AppSettingRow.h"
#include "Module/AppSetting/View/AppSettingSwiftUIView.h"
#include "Module/AppSetting/View/DeleteAccountStep1View.h"
#include "Module/AppSetting/View/DeleteAccountStep2View.h"
#include "Module/AppSetting/View/DeleteAccountView.h"
#include "Module/Assistance/View/AssistanceTextField.h"
#include "Module/Assistance/View/NoUserInteractionLabel.h"
#include "Module/ControlDevice/View/WindowTab/ControlDeviceTitleBar.h"
#include "Module/ControlDevice/View/WindowTab/WindowTabCell.h"
#include "Module/ControlEvent/View/ControlEventView.h"
#include "Module/DeviceAssist/View/DeviceAssistView.h"
#include "Module/DeviceAssist/ViewController/DeviceAssistViewController.h"
#include "Module/FileTransfer/View/CustomCursorTextField.h"
#include "Module/FileTransfer/View/FileTransferCustomTableView.h"
#include "Module/FileTransfer/View/FileTransferInputPathView.h"
#include "Module/FileTransfer/View/FileTransferNavigationButton.h"
#include "Module/FileTransfer/View/FileTransferSentButton.h"
#include "Module/FileTransfer/View/FileTransferTableNavigationView.h"
#include "Module/FileTransfer/View/FileTransferView.h"
#include "Module/FileTransfer/ViewController/FileTransferViewController.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/Window/FileTransferWindowController.h"
#include "Module/FloatingBall/View/FixedFloatingBallView.h"
#include "Module/Home/View/VersionUpdateMessageAlertView.h"
#include "Module/Home/ViewController/VersionUpdateMessageViewController.h"
#include "Module/NowDevice/View/SubViews/NowDeviceAppListView.h"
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
#include "Ruvane/ImageButton.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/Popover.h"
#include "tests/integration/SpiltHome/SpiltHomeProgramUnderXvfb.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <X11/keysym.h>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Searches the whole tree below root, root itself left out. The match is made by dynamic_cast and
// not by findChildren's own type filter, so a class without Qt's meta-object macro is found too,
// and so is any subclass of T. Callers that take front() or rows[0] depend on the order in which
// findChildren lists the widgets.
template <class T> std::vector<T*> childrenOfType(const QWidget* root) {
    std::vector<T*> found;
    for (QWidget* child : root->findChildren<QWidget*>())
        if (auto* typed = dynamic_cast<T*>(child))
            found.push_back(typed);
    return found;
}

// Gives the first match among the visible top-level windows: the window itself if it is a T,
// otherwise the first T inside it. Only the window's visibility is tested, not that of the T found
// within. Null means no such window is up yet, which lets the tests poll with it inside a wait.
template <class T> T* findOpen() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (auto* typed = dynamic_cast<T*>(top))
            return typed;
        // The loop body returns at once, so it takes the first element if there is one and falls
        // through to the next window if the list is empty.
        for (auto* typed : childrenOfType<T>(top))
            return typed;
    }
    return nullptr;
}

// The interface belongs to Qt's accessibility cache: callers must not delete it. Null comes back
// for a null object and for one that Qt has no interface for, and callers that want a clear
// failure test for it before use.
QAccessibleInterface* spoken(QObject* object) {
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// Takes null so that it can be streamed into a failure message without a check of its own.
std::string nameOf(QAccessibleInterface* iface) {
    return iface ? iface->text(QAccessible::Name).toStdString() : std::string();
}

// The control's class and name, and the classes it lies in up to its window.
std::string described(const QWidget* widget) {
    std::ostringstream out;
    // Dereferencing gives the dynamic type, so a widget held as QWidget is reported under its real
    // class. The spelling is the compiler's own type name, good for telling controls apart in a
    // message but not for comparing with fixed text.
    out << typeid(*widget).name();
    if (!widget->objectName().isEmpty())
        out << " '" << widget->objectName().toStdString() << "'";
    out << " in";
    // The walk ends before the window itself, so the printed chain runs from the nearest parent
    // outwards and stops at the last widget inside the window.
    for (const QWidget* parent = widget->parentWidget(); parent && !parent->isWindow(); parent = parent->parentWidget())
        out << " " << typeid(*parent).name();
    return out.str();
}

// The application's root reaches it: each step up lists the step below among its children.
bool reachableFromRoot(QAccessibleInterface* iface) {
    // Climbs from the control instead of searching down from the root, which costs only the depth
    // of the tree. A null interface gives false. The limit of 200 steps ends the walk if parent
    // links ever form a loop, and that also counts as unreachable.
    QAccessibleInterface* at = iface;
    for (int depth = 0; at && depth < 200; ++depth) {
        QAccessibleInterface* parent = at->parent();
        // The top of the chain must be the application object. A widget whose chain ends at some
        // other parentless object is cut off from the tree a screen reader starts in.
        if (!parent)
            return at->role() == QAccessible::Application;
        // A parent link alone is not enough: a reader that walks downwards sees only what the
        // parent lists, so a child that knows its parent but is missing from the parent's children
        // fails here.
        if (parent->indexOfChild(at) < 0)
            return false;
        at = parent;
    }
    return false;
}

// The roles accepted from something the user can act on. Containers such as Tree, List and Table
// are among them because the keyboard stops at the container. Plain text, panes and graphics fall
// to the default and are reported by faultsOf. A control with a new kind of role has to be added
// here first.
bool isActingRole(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::PageTab:
    case QAccessible::Tree:
    case QAccessible::TreeItem:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::Table:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Link:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
        return true;
    default:
        return false;
    }
}

// A list or table is named by its rows; it needs no name of its own.
bool needsName(QAccessible::Role role) {
    return role != QAccessible::Tree && role != QAccessible::List && role != QAccessible::Table;
}

// Builds on needsName, so Tree, List and Table are already out. Of the rest, text fields, spin
// boxes and sliders are changed by setting a value and not by a press. A Button or PageTab gives
// true; an EditableText has a name but gives false.
bool takesAction(QAccessible::Role role) {
    return needsName(role) && role != QAccessible::EditableText && role != QAccessible::SpinBox &&
           role != QAccessible::Slider;
}

// What the user can act on: what the keyboard stops at, and every button that answers a click.
bool userCanActOn(QWidget* widget) {
    // TabFocus is a single bit that StrongFocus and WheelFocus also contain, so those policies
    // pass, while ClickFocus and NoFocus do not. The policy does not depend on the enabled state,
    // so disabled controls stay in the check.
    if (widget->focusPolicy() & Qt::TabFocus)
        return true;
    // Buttons count even when their focus policy keeps the keyboard away from them, since the
    // mouse can still press them.
    if (qobject_cast<QAbstractButton*>(widget))
        return true;
    // This button type is judged by whether a click has a target. One with no target counts as
    // decoration here, unless it takes Tab focus and was accepted above.
    if (auto* button = dynamic_cast<Ruvane::MacButton*>(widget))
        return button->targetActions().count() > 0;
    return false;
}

// Starts at the parent, so an item view is not inside itself and is still examined as a control,
// while the widgets placed in its rows are left out.
bool insideItemView(const QWidget* widget) {
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(parent))
            return true;
    return false;
}

// isVisible stays true for a widget that is scrolled out of its pane or clipped away by a parent.
// The region test drops those, so what gets examined is what has some area on screen at that
// moment.
bool shown(const QWidget* widget) {
    return widget->isVisible() && !widget->visibleRegion().isEmpty();
}

// Every control of the window the user can see and act on: a role a control of its kind has, a name, the disabled
// state when it is disabled, a way to do what a click does, and a path to it from the application's root. `examined`
// counts the controls looked at.
std::vector<std::string> faultsOf(QWidget* window, int* examined = nullptr) {
    // Faults are collected and not asserted one by one, so a single run lists all that is wrong
    // with a window, and one widget can add several lines. An empty result means no fault was
    // found among the controls that passed the filters below.
    std::vector<std::string> faults;
    auto fault = [&](const QWidget* widget, const std::string& what) {
        faults.push_back(described(widget) + ": " + what);
    };
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // findChildren leaves out the widget it is called on, and a window may itself take focus, so
    // it is put in front by hand.
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        // Popups and dialogs parented to this window also turn up in the search. Their own top
        // widget is passed over here; the widgets inside them are not windows and still go on to
        // the tests below.
        if (widget->isWindow() && widget->window() != window)
            continue;
        if (!shown(widget) || !userCanActOn(widget))
            continue;
        // The remote picture hands every key and click to the device; it is no control of this program.
        if (dynamic_cast<ControlEventView*>(widget))
            continue;
        // A table speaks for its rows, a row's tick included.
        if (insideItemView(widget))
            continue;
        // Counted after all the filters, so the number tells how many controls were really
        // questioned and not how many widgets the window holds.
        if (examined)
            ++*examined;
        QAccessibleInterface* iface = spoken(widget);
        // Nothing more can be asked without an interface, so the widget gets this one fault and
        // the loop moves on.
        if (!iface) {
            fault(widget, "no accessible interface");
            continue;
        }
        const auto role = iface->role();
        // A scrolling pane the keys move (the deletion terms) is read through its texts.
        if (qobject_cast<QAbstractScrollArea*>(widget) && !isActingRole(role)) {
            // Such a pane needs neither a name nor an action; being reachable is the one demand
            // made on it. A scroll area that does report an acting role, such as a tree or a
            // table, skips this branch and meets the full set of checks.
            if (!reachableFromRoot(iface))
                fault(widget, "not reachable from the application's root");
            continue;
        }
        if (!isActingRole(role)) {
            fault(widget, "role " + std::to_string(int(role)) + " is no control's");
            continue;
        }
        // The name is trimmed first, so one made only of spaces counts as missing.
        if (needsName(role) && iface->text(QAccessible::Name).trimmed().isEmpty())
            fault(widget, "no name");
        // Works in both directions: a disabled control announced as enabled is a fault, and so is
        // an enabled one announced as disabled. isEnabled also turns false when an ancestor is
        // disabled, so the interface must reflect that as well.
        if (iface->state().disabled != !widget->isEnabled())
            fault(widget, "disabled state differs from the control's");
        // A disabled control may rightly offer no action, so only enabled ones are held to this.
        // The action names are read but nothing is run, which keeps the check from changing the
        // window under test.
        if (takesAction(role) && widget->isEnabled()) {
            auto* actions = iface->actionInterface();
            if (!actions || actions->actionNames().isEmpty())
                fault(widget, "no action");
        }
        if (!reachableFromRoot(iface))
            fault(widget, "not reachable from the application's root");
    }
    return faults;
}

// Each line begins with its own line break, so the list starts below the caption it is streamed
// after, and an empty list adds nothing.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += "\n  " + line;
    return text;
}

// One control and what a screen reader must hear of it.
struct Expected {
    // The rows are filled by position, so the order of these fields is part of how the tables are
    // written. To reach a later field a row must pass std::nullopt for the ones before it: the
    // Connect row gives two of them and then true, which lands in disabled.
    const char* what;
    // A function and not a pointer, so the control is looked up when its row is checked and not
    // when the table is built. The lambdas capture locals by reference, so a table must be used
    // while those locals are alive.
    std::function<QObject*()> control;
    QAccessible::Role role;
    std::function<QString()> name;
    // An unset optional means the state is not examined at all, which differs from false: a row
    // with checked set to false demands a checkable control that is not ticked.
    std::optional<bool> checked = std::nullopt;
    std::optional<bool> selected = std::nullopt;
    std::optional<bool> disabled = std::nullopt;
    // Left null for the controls whose value does not matter; the close pop-up uses it to compare
    // the spoken value with the choice it shows.
    std::function<QString()> value = nullptr;
};

void expectSpoken(const std::vector<Expected>& table) {
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        QObject* control = row.control();
        // The two ASSERT lines leave the whole function, so the rows after a missing control go
        // unchecked. The EXPECT lines below record a failure and carry on with the same table.
        ASSERT_NE(control, nullptr);
        QAccessibleInterface* iface = spoken(control);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), row.role);
        // The name must match in full, and it is compared as std::string so that a failure prints
        // readable text.
        EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), row.name().toStdString());
        if (row.checked) {
            // The checked bit means little on its own: an interface that leaves out checkable
            // gives a reader no reason to announce a tick, so both are required.
            EXPECT_TRUE(iface->state().checkable);
            EXPECT_EQ(bool(iface->state().checked), *row.checked);
        }
        if (row.selected) {
            EXPECT_EQ(bool(iface->state().selected), *row.selected);
        }
        if (row.disabled) {
            EXPECT_EQ(bool(iface->state().disabled), *row.disabled);
        }
        if (row.value) {
            EXPECT_EQ(iface->text(QAccessible::Value).toStdString(), row.value().toStdString());
        }
        EXPECT_TRUE(reachableFromRoot(iface));
    }
}

// Does through the interface what a screen reader's press or toggle does.
void act(QObject* control, const QString& action) {
    // The ASSERT lines return from this helper only. The calling test runs on after a failure
    // here, and in most places its following wait for the window, menu or state then fails as
    // well.
    QAccessibleInterface* iface = spoken(control);
    ASSERT_NE(iface, nullptr);
    auto* actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    // doAction returns nothing, so asking for an action the control does not offer would leave no
    // trace. The name is looked up first to make that an explicit failure.
    ASSERT_TRUE(actions->actionNames().contains(action)) << nameOf(iface);
    actions->doAction(action);
}

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// A control of the transfer window's local pane, whose twin in the remote pane has the same title.
QString localPane(const std::string& title) {
    // Gives the title, a comma and the word for the local side: a title of "Reload" with a side
    // called "Local" makes "Reload, Local". The spoken names are compared in full, so this must
    // follow the form the window itself uses.
    return text(title) + QStringLiteral(", ") + text(LocalizedTable::text("FileTrans.local"));
}

class AccessibilityUnderXvfbTest : public SpiltHomeProgramUnderXvfbTest {
protected:
    // Runs on top of the base fixture and puts a delegate of its own in place, built from the
    // services filled in here. The delegate is published as the shared one before the wirings are
    // connected to it.
    void SetUp() override {
        SpiltHomeProgramUnderXvfbTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function only, so it has
        // to be tested here before anything is built on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        ProgramServicesWindows::install();
        // The program's services for these windows: the home window's, and Settings' beside them, as main makes them.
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
        // Stores live in memory, one for each id, and a second opening of the same id gets the
        // same object, so what one part of the program writes another can read back. The lambda
        // holds this, which is why closeWindows takes the opener away again.
        KeyValueStore::setOpener([this](const std::string& id) {
            auto& kept = stores[id];
            if (!kept)
                kept = std::make_shared<FakeKeyValueStore>();
            return kept;
        });
        local = scratch.path() / "local";
        fs::create_directories(local);
        FileTransferStoreManager::shared().saveModels<FileTransferStatusListModel>({}, std::nullopt, kHomeDevice);
        // The home device gets the scratch folder as its local path and no remembered remote path,
        // so the transfer window does not start from a folder left by an earlier test.
        KeyValueStorageManager::shared().fileTransLocalPath.set({{kHomeDevice, local.string()}});
        KeyValueStorageManager::shared().fileTransRemotePath.set({});
        FileTransferProgramWiring::connect(delegate);
    }
    // Closes the windows these tests add before the base closes its own, and clears the shared
    // settings and the opener last, once the windows that may use them are gone. The delegate is
    // tested because SetUp may have returned before making one.
    void closeWindows() override {
        if (delegate) {
            // A copy, because the delegate's own list empties as the windows close, as the wait
            // below expects, and looping over that list while it shrinks would break the
            // iteration.
            const auto transfers = delegate->fileWindowController;
            for (const auto& window : transfers)
                if (window)
                    window->close();
            (void)waitFor([&] { return delegate->fileWindowController.empty(); }, 20);
        }
        // Settings and the deletion window are recognised by the view they contain, since no
        // pointer to them is kept by the fixture.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && (!childrenOfType<AppSettingSwiftUIView>(top).empty() ||
                                     !childrenOfType<DeleteAccountView>(top).empty()))
                top->close();
        SpiltHomeProgramUnderXvfbTest::closeWindows();
        // The key-value manager is shared by the whole process, so these two values would
        // otherwise carry over into the next test.
        KeyValueStorageManager::shared().fileTransLocalPath.set({});
        KeyValueStorageManager::shared().fileTransRemotePath.set({});
        KeyValueStore::setOpener(nullptr);
    }

    // This getter and the ones built on it return null while a part is still missing, so the waits
    // can call them repeatedly during start-up. Pointers should be fetched again after the page
    // changes, because the content controller is replaced.
    [[nodiscard]] SpiltHomeViewController* homeVC() const {
        auto* root = home();
        return root && root->home() ? root->home()->contentVC().get() : nullptr;
    }
    // The cast gives null when the home window shows some other page, such as Remote Assistance,
    // so a non-null result also tells which page is up.
    [[nodiscard]] std::shared_ptr<NowDeviceController> nowPage() const {
        auto* vc = homeVC();
        return vc ? std::dynamic_pointer_cast<NowDeviceController>(vc->contentItem()) : nullptr;
    }
    [[nodiscard]] SplitHomeToolbarNormalView* toolbarButton(std::string_view identifier) const {
        auto* vc = homeVC();
        return vc && vc->toolbar() ? dynamic_cast<SplitHomeToolbarNormalView*>(vc->toolbar()->itemView(identifier))
                                   : nullptr;
    }
    [[nodiscard]] SwitchDeviceView* sidebar() const {
        auto* vc = homeVC();
        auto page = vc ? std::dynamic_pointer_cast<SwitchDeviceViewController>(vc->switchItem()) : nullptr;
        return page ? page->switchDeviceView() : nullptr;
    }
    // Finds the row by the title it shows, so callers must pass the localized text in the language
    // the program runs in.
    [[nodiscard]] QWidget* sectionRow(const QString& title) const {
        auto* list = sidebar() ? sidebar()->outlineView() : nullptr;
        if (!list)
            return nullptr;
        for (const auto& section : list->sectionViews())
            if (auto* row = dynamic_cast<SwitchDeviceTableSectionView*>(section.data());
                row && row->titleLabel()->stringValue() == title)
                return row;
        return nullptr;
    }
    [[nodiscard]] SwitchDeviceItemTableCell* selectedDeviceRow() const {
        auto* list = sidebar() ? sidebar()->outlineView() : nullptr;
        if (!list)
            return nullptr;
        // The row cells can be of other types or already gone; the cast turns both into null and
        // the loop passes over them. The first selected device row wins.
        for (const auto& [path, cell] : list->rowCells())
            if (auto* row = dynamic_cast<SwitchDeviceItemTableCell*>(cell.data()); row && row->isSelected())
                return row;
        return nullptr;
    }
    [[nodiscard]] std::shared_ptr<VersionUpdateMessageViewController> whatsNew() const {
        // Uses homeVC() without a test, unlike the getters above: call it only when the home
        // controller exists. openHome keeps to this by writing homeVC() first in its condition.
        for (const auto& shown : homeVC()->presentedViewControllers())
            if (auto found = std::dynamic_pointer_cast<VersionUpdateMessageViewController>(shown))
                return found;
        return nullptr;
    }
    [[nodiscard]] DeviceAssistView* assistView() const {
        // Needs an existing home controller too, and gives null while another page is shown.
        auto found = std::dynamic_pointer_cast<DeviceAssistViewController>(homeVC()->contentItem());
        return found ? found->deviceAssistView() : nullptr;
    }

    // The home window up, its new-features sheet shown and then put away, the current device's page ready.
    void openHome(const std::function<void(QWidget* sheetWindow)>& onSheet = nullptr) {
        // Asserts inside this helper return only from it, so the tests call it within
        // ASSERT_NO_FATAL_FAILURE to stop when the home window did not come up.
        delegate->setupRootWindow(true);
        ASSERT_NE(home(), nullptr);
        ASSERT_TRUE(waitFor([&] { return homeVC() && whatsNew() != nullptr && whatsNew()->view()->isVisible(); }));
        XvfbApplication::settle(300);
        // The caller's checks must run here, while the sheet is still open; the click below puts
        // it away and the sheet's window cannot be questioned afterwards.
        if (onSheet)
            onSheet(whatsNew()->view()->window());
        click(&whatsNew()->alertView().cancelButton());
        ASSERT_TRUE(waitFor([&] { return whatsNew() == nullptr; }));
        // Waits for everything the tests dereference straight away without checks: the page with
        // its device information, an app list of more than one item and a selected row in the
        // sidebar. A shorter condition would let them read null pointers on a slow start.
        ASSERT_TRUE(waitFor([&] {
            auto page = nowPage();
            return page && page->desktopView() && page->desktopView()->deviceInfo() &&
                   page->desktopView()->isVisible() && page->appListView()->numberOfItems() > 1 &&
                   selectedDeviceRow() != nullptr;
        }));
        XvfbApplication::settle(300);
        QWidget* window = home()->home()->window();
        // Key presses go to the active window, so the Tab walk and the Escape key depend on this
        // being done and confirmed first.
        window->activateWindow();
        ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }));
    }

    // Returns null when no window could be opened, which callers must check. The home device is
    // made the selected one and its room switched to before the window is asked for.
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
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        // If the remote list stays empty the failure is recorded and the controller is still
        // returned.
        EXPECT_TRUE(waitFor([&] { return !model.remoteFileDataSource.empty(); }));
        XvfbApplication::settle(300);
        return controller;
    }

    // A window in which nothing was examined gives no faults either. Where that matters, pass
    // examined and check the count afterwards, as the sign-in test does.
    void expectNoFaults(QWidget* window, const char* name, int* examined = nullptr) {
        ASSERT_NE(window, nullptr) << name;
        const auto faults = faultsOf(window, examined);
        EXPECT_TRUE(faults.empty()) << name << ":" << joined(faults);
    }

    fs::path local;
    std::map<std::string, std::shared_ptr<FakeKeyValueStore>> stores;
};

// Home, its sheet, the account popover, Settings with its switch and pop-up, the deletion window and its tick, the
// help menu and Remote Assistance: every control is a control to a screen reader, named and reachable, and the
// popover's Settings, the switch, the pop-up and the tick work through the interface.
TEST_F(AccessibilityUnderXvfbTest, TheHomeWindowAndWhatItOpensSpeakAsTheControlsTheyStandFor) {
    ASSERT_NO_FATAL_FAILURE(openHome([&](QWidget* sheet) { expectNoFaults(sheet, "what's-new sheet"); }));
    QWidget* window = home()->home()->window();
    expectNoFaults(window, "home window");

    auto page = nowPage();
    auto* card = page->desktopView();
    auto* row = selectedDeviceRow();
    const QString deviceName = row->titleLabel()->stringValue();
    // Null when the window draws no such buttons itself; the close and minimise rows are then left
    // out of the table.
    auto* buttons = childrenOfType<StandardWindowButtonView>(window).empty()
                        ? nullptr
                        : childrenOfType<StandardWindowButtonView>(window).front();
    std::vector<Expected> table = {
        {"toolbar refresh", [&] { return toolbarButton(SpiltHomeToolbarIdentifier::reloadData); }, QAccessible::Button,
         [] { return text(Localizable::Tooltip::Reload::data()); }},
        {"toolbar account", [&] { return toolbarButton(SpiltHomeToolbarIdentifier::showUserInfo); },
         QAccessible::Button, [] { return text(Localizable::Tooltip::Show::User::info()); }},
        {"toolbar help", [&] { return toolbarButton(SpiltHomeToolbarIdentifier::more); }, QAccessible::Button,
         [] { return text(Localizable::Tooltip::more()); }},
        {"sidebar", [&] { return sidebar()->outlineView(); }, QAccessible::Tree,
         [] { return text(Localizable::Home::Device::title()); }},
        {"card picture", [&] { return card->hoverView(); }, QAccessible::Button, [&] { return deviceName; }},
        {"Manage Apps", [&] { return page->appListView()->appManagerButton(); }, QAccessible::Button,
         [&] { return page->appListView()->appManagerButton()->attributedTitle().string().simplified(); }},
    };
    if (buttons) {
        table.push_back({"close button", [&] { return buttons->closeButton(); }, QAccessible::Button,
                         [] { return QStringLiteral("Close"); }});
        table.push_back({"minimise button", [&] { return buttons->miniaturizeButton(); }, QAccessible::Button,
                         [] { return QStringLiteral("Minimize"); }});
    }
    expectSpoken(table);
    for (auto* action : {card->fileTransferButton(), card->moreButton()}) {
        // Only a non-empty name is asked for here, while the table above compares exact texts.
        EXPECT_EQ(spoken(action)->role(), QAccessible::Button);
        EXPECT_FALSE(spoken(action)->text(QAccessible::Name).isEmpty());
    }
    // The current device's row: a selected tree row whose name is what it shows, the device's name first.
    EXPECT_EQ(spoken(row)->role(), QAccessible::TreeItem);
    EXPECT_TRUE(spoken(row)->state().selected);
    EXPECT_TRUE(spoken(row)->text(QAccessible::Name).startsWith(deviceName)) << nameOf(spoken(row));
    // The texts of the page read as texts.
    bool someTextRead = false;
    // One label that meets all the conditions is enough: shown, read as static text and spoken
    // with exactly the words it displays.
    for (auto* label : childrenOfType<Ruvane::TextField>(window))
        if (shown(label) && spoken(label) && spoken(label)->role() == QAccessible::StaticText &&
            spoken(label)->text(QAccessible::Name) == label->stringValue() && !label->stringValue().isEmpty())
            someTextRead = true;
    EXPECT_TRUE(someTextRead);

    // The account popover: in the tree while open, and its Settings pressed through the interface.
    act(toolbarButton(SpiltHomeToolbarIdentifier::showUserInfo), QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(waitWithTimers([&] { return homeVC()->userPopover() && homeVC()->userPopover()->isVisible(); }));
    XvfbApplication::settle(300);
    // The checks go to popover->window(), the top-level window that holds the popover, so its
    // whole content is examined.
    QWidget* popover = homeVC()->userPopover();
    expectNoFaults(popover->window(), "account popover");
    auto* user = childrenOfType<SplitHomeUserView>(popover->window()).front();
    expectSpoken({
        {"Settings", [&] { return &user->settingButton(); }, QAccessible::Button,
         [&] { return user->settingButton().attributedTitle().string().simplified(); }},
        {"Sign Out", [&] { return &user->logoutButton(); }, QAccessible::Button,
         [&] { return user->logoutButton().attributedTitle().string().simplified(); }},
    });
    EXPECT_FALSE(spoken(&user->settingButton())->text(QAccessible::Name).isEmpty());
    act(&user->settingButton(), QAccessibleActionInterface::pressAction());
    AppSettingSwiftUIView* settings = nullptr;
    // The condition assigns settings as it polls, so when the wait succeeds the pointer already
    // holds the view that was found.
    ASSERT_TRUE(waitWithTimers([&] { return (settings = findOpen<AppSettingSwiftUIView>()) != nullptr; }));
    XvfbApplication::settle(300);
    expectNoFaults(settings->window(), "Settings");
    auto rows = childrenOfType<AppSettingRow>(settings);
    // Guards the indexes below: row 0 must hold the launch switch and the close pop-up, row 1 the
    // button that leads to account deletion.
    ASSERT_EQ(rows.size(), 2u);
    ScalableSwitch* autoStart = rows[0]->autoStartSwitch();
    QAbstractButton* popUp = rows[0]->closeWindowMenu();
    // Read before the table is checked, because the switch may start on or off and the spoken
    // state has to match whichever it is.
    const bool wasOn = autoStart->isOn();
    expectSpoken({
        {"launch switch", [&] { return autoStart; }, QAccessible::CheckBox,
         [] { return text(Localizable::Setting::AutoStart::subTitle()); }, wasOn},
        {"close pop-up", [&] { return popUp; }, QAccessible::ComboBox,
         [&] {
             auto labels = rows[0]->findChildren<QLabel*>();
             return labels.size() > 1 ? labels[1]->text() : QString();
         },
         std::nullopt, std::nullopt, std::nullopt, [&] { return popUp->text(); }},
    });
    // Here no desktop session takes the login item, so the model may turn the switch back: the state read is
    // the switch's, whichever way it went.
    act(autoStart, QAccessibleActionInterface::toggleAction());
    XvfbApplication::settle(100);
    EXPECT_EQ(bool(spoken(autoStart)->state().checked), autoStart->isOn());
    // The list of choices is a menu owned by the pop-up button, and the expanded state has to
    // follow it: false while the menu is hidden, true once it is visible.
    auto* list = popUp->findChild<QMenu*>();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(spoken(popUp)->state().expanded);
    act(popUp, QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(waitFor([&] { return list->isVisible(); }));
    EXPECT_TRUE(spoken(popUp)->state().expanded);
    // The open list is in the tree, under the application's root.
    EXPECT_TRUE(reachableFromRoot(spoken(list)));
    EXPECT_GT(spoken(list)->childCount(), 1);
    // An open menu holds the mouse and keyboard, so it is closed and seen to be gone before the
    // next control is pressed.
    list->close();
    ASSERT_TRUE(waitFor([&] { return !list->isVisible(); }));

    // Account deletion, both steps; the tick is a checkable control named by its sentence.
    act(rows[1]->logoutButton(), QAccessibleActionInterface::pressAction());
    DeleteAccountView* deletion = nullptr;
    ASSERT_TRUE(waitWithTimers([&] { return (deletion = findOpen<DeleteAccountView>()) != nullptr; }));
    XvfbApplication::settle(300);
    expectNoFaults(deletion->window(), "account deletion, step 1");
    // The button to the next step becomes enabled once the terms are scrolled to their end.
    // Setting the bar to its maximum does that, and the press must wait for the button, since an
    // enabled control is what the action needs.
    QScrollBar* terms = deletion->step1()->termsBox()->verticalScrollBar();
    terms->setValue(terms->maximum());
    ASSERT_TRUE(waitFor([&] { return deletion->step1()->nextButton()->isEnabled(); }));
    act(deletion->step1()->nextButton(), QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(waitFor([&] { return deletion->step2()->isVisible(); }));
    XvfbApplication::settle(200);
    expectNoFaults(deletion->window(), "account deletion, step 2");
    QPushButton* tick = deletion->step2()->confirmButton();
    // The fifth value is checked: the tick must be checkable and start empty, so that the toggle
    // below proves a change from false to true.
    expectSpoken({{"confirmation tick", [&] { return tick; }, QAccessible::CheckBox,
                   [&] { return deletion->step2()->confirmText()->text(); }, false}});
    act(tick, QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(waitFor([&] { return spoken(tick)->state().checked; }));
    deletion->window()->close();
    settings->window()->close();
    // Settings must be gone before the home window is activated again, or the two would compete
    // for being the active window.
    ASSERT_TRUE(waitFor([&] { return findOpen<AppSettingSwiftUIView>() == nullptr; }));

    // The help menu: open, in the tree, every item named.
    window->activateWindow();
    ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }));
    act(toolbarButton(SpiltHomeToolbarIdentifier::more), QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(waitWithTimers([&] { return homeVC()->questionMenu() && homeVC()->questionMenu()->isVisible(); }));
    QAccessibleInterface* menu = spoken(homeVC()->questionMenu());
    EXPECT_TRUE(reachableFromRoot(menu));
    // Without this the loop below would pass on an empty menu.
    ASSERT_GT(menu->childCount(), 0);
    for (int i = 0; i < menu->childCount(); ++i) {
        QAccessibleInterface* item = menu->child(i);
        // Separators carry no text and cannot be chosen, so they are exempt from having a name.
        if (item->role() == QAccessible::Separator)
            continue;
        EXPECT_FALSE(item->text(QAccessible::Name).isEmpty()) << "menu item " << i;
    }
    homeVC()->questionMenu()->close();
    // Accepts a menu that was deleted on closing as well as one that is only hidden.
    ASSERT_TRUE(waitFor([&] { return !homeVC()->questionMenu() || !homeVC()->questionMenu()->isVisible(); }));

    // Remote Assistance, reached through the sidebar's entry pressed through the interface.
    QWidget* assistance = sectionRow(text(Localizable::Assistance::title()));
    ASSERT_NE(assistance, nullptr);
    act(assistance, QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(waitWithTimers([&] { return assistView() && assistView()->isVisible(); }));
    XvfbApplication::settle(300);
    // The guide popover may or may not appear with the page. When it is there, Escape puts it away
    // so that the form is examined by itself.
    if (assistView()->guideViewPopup() && assistView()->guideViewPopup()->popover().isShown()) {
        key(XK_Escape);
        XvfbApplication::settle(300);
    }
    expectNoFaults(window, "Remote Assistance");
    DeviceAssistView* form = assistView();
    // Nothing has been typed into either field at this point, so Connect is expected to be
    // disabled, and to say so through the interface.
    expectSpoken({
        {"Device ID field", [&] { return form->deviceIdTextField(); }, QAccessible::EditableText,
         [] { return text(Localizable::Assistance::remoteID()); }},
        {"Access Code field", [&] { return form->deviceCodeTextField(); }, QAccessible::EditableText,
         [] { return text(Localizable::Assistance::remoteCode()); }},
        {"Connect", [&] { return form->connectButton(); }, QAccessible::Button,
         [] { return text(Localizable::NowDevice::Model::Assistance::connect()); }, std::nullopt, std::nullopt, true},
    });
}

// Text an input method is composing in a Remote Assistance field hides its placeholder, and comes back when the
// composing is given up; committed text keeps it hidden.
TEST_F(AccessibilityUnderXvfbTest, TextBeingComposedHidesTheAssistanceFieldsPlaceholder) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    QWidget* assistance = sectionRow(text(Localizable::Assistance::title()));
    ASSERT_NE(assistance, nullptr);
    click(assistance);
    ASSERT_TRUE(waitWithTimers([&] { return assistView() && assistView()->isVisible(); }));
    DeviceAssistView* form = assistView();
    struct Field {
        const char* name;
        QLineEdit* field;
        QWidget* placeholder;
    };
    for (const Field& f : {Field{"device id", form->deviceIdTextField(), form->deviceIdPlaceholderText()},
                           Field{"access code", form->deviceCodeTextField(), form->deviceCodePlaceholderText()}}) {
        SCOPED_TRACE(f.name);
        f.field->setFocus();
        // The starting point has to be a visible placeholder, otherwise the hidden state checked
        // next would prove nothing.
        ASSERT_TRUE(f.placeholder->isVisible());
        // The event carries composed text and no commit string. A line edit does not include such
        // text in text(), which stays empty, so a placeholder driven by text() alone would remain
        // on top of what is being typed.
        QInputMethodEvent composing(QStringLiteral("你好"), {});
        QCoreApplication::sendEvent(f.field, &composing);
        EXPECT_FALSE(f.placeholder->isVisible());
        // An empty composition without a commit string is how an input method gives up: the field
        // is empty again and the placeholder must return.
        QInputMethodEvent givenUp(QString(), {});
        QCoreApplication::sendEvent(f.field, &givenUp);
        EXPECT_TRUE(f.placeholder->isVisible());
        QInputMethodEvent again(QStringLiteral("ni"), {});
        QCoreApplication::sendEvent(f.field, &again);
        QInputMethodEvent committed(QString(), {});
        // The commit ends the composition and puts "1" in its place. The field must hold just "1"
        // and not "ni1", because the composed letters were not part of its text.
        committed.setCommitString(QStringLiteral("1"));
        QCoreApplication::sendEvent(f.field, &committed);
        EXPECT_EQ(f.field->text(), QStringLiteral("1"));
        EXPECT_FALSE(f.placeholder->isVisible());
    }
}

// Tab walks the home window as it is seen: the toolbar, the device list, then the page from its top down.
TEST_F(AccessibilityUnderXvfbTest, TabRunsThroughTheHomeWindowTopToBottom) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    auto page = nowPage();
    auto* card = page->desktopView();
    QWidget* list = sidebar()->outlineView();
    // Only the stops whose order matters are listed. Others may lie between them, and the test
    // does not object.
    const std::vector<std::pair<const char*, QWidget*>> order = {
        {"help", toolbarButton(SpiltHomeToolbarIdentifier::more)},
        {"device list", list},
        {"picture", card->hoverView()},
        {"File Transfer", card->fileTransferButton()},
        {"More", card->moreButton()},
        {"Manage Apps", page->appListView()->appManagerButton()},
    };
    std::vector<QWidget*> stops;
    for (int press = 0; press < 40; ++press) {
        key(XK_Tab);
        // Null when nothing has the focus; it is kept as a stop and printed as "nothing" in the
        // failure message.
        QWidget* stop = QApplication::focusWidget();
        // Coming back to the first stop closes the cycle, and that stop is not added twice. If the
        // focus does not return there, the limit of 40 presses ends the walk.
        if (!stops.empty() && stop == stops.front())
            break;
        stops.push_back(stop);
    }
    // One whole cycle, read from the toolbar's last item on.
    const auto from = std::find(stops.begin(), stops.end(), order.front().second);
    // Must hold before the rotation: a start at end() would leave the list as it is and make the
    // positions below misleading.
    ASSERT_NE(from, stops.end());
    // The walk begins wherever the focus happened to be, so the cycle is turned to start at the
    // help button: list, picture, help becomes help, list, picture.
    std::rotate(stops.begin(), from, stops.end());
    std::vector<long> at;
    for (const auto& [name, widget] : order) {
        const auto found = std::find(stops.begin(), stops.end(), widget);
        EXPECT_NE(found, stops.end()) << name << " is no Tab stop";
        // A widget that was not found gets the position stops.size(), one past the last stop, so
        // the loop can go on and report the others as well.
        at.push_back(found - stops.begin());
    }
    std::string walked;
    for (QWidget* stop : stops)
        walked += std::string(" ") + (stop ? typeid(*stop).name() : "nothing");
    // Each position must be strictly greater than the one before: 0, 2, 3, 5, 6, 9 passes, while
    // 0, 3, 2 fails at the third entry. The message adds the whole walk so that the real order can
    // be read from it.
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_LT(at[i - 1], at[i]) << order[i - 1].first << " comes before " << order[i].first << ";" << walked;
}

// A control window and the transfer window: the window, its screen tabs, Controls, the path fields and every
// button are named controls; the transfer window's side tags are texts, and Tab passes them by.
TEST_F(AccessibilityUnderXvfbTest, TheControlAndTransferWindowsSpeakAsTheControlsTheyStandFor) {
    // This window stays open while the transfer window is opened further down, so both exist
    // together.
    auto* control = openControlWindowTo(kHomeDevice);
    ASSERT_NE(control, nullptr);
    QWidget* controlWindow = control->window();
    XvfbApplication::settle(500);
    expectNoFaults(controlWindow, "control window");
    EXPECT_FALSE(spoken(controlWindow)->text(QAccessible::Name).isEmpty());
    auto tabs = childrenOfType<WindowTabCell>(controlWindow);
    ASSERT_FALSE(tabs.empty());
    // Counts the tabs that report themselves as selected; exactly one must, so none and two both
    // fail.
    int selected = 0;
    for (auto* tab : tabs) {
        QAccessibleInterface* iface = spoken(tab);
        EXPECT_EQ(iface->role(), QAccessible::PageTab);
        EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), tab->title().toStdString());
        selected += iface->state().selected ? 1 : 0;
    }
    EXPECT_EQ(selected, 1);
    auto balls = childrenOfType<FixedFloatingBallView>(controlWindow);
    ASSERT_FALSE(balls.empty());
    expectSpoken({{"Controls", [&] { return balls.front(); }, QAccessible::Button,
                   [] { return text(LocalizedTable::text("Control.Fix.title")); }}});

    auto* transfer = openTransferWindow();
    ASSERT_NE(transfer, nullptr);
    // The Tab presses at the end of the test must reach this window and not the control window
    // opened before it.
    transfer->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return transfer->window()->isActiveWindow(); }));
    expectNoFaults(transfer->window(), "transfer window");
    FileTransferView& view = transfer->contentVC().fileTransferView();
    auto* localNavigation = view.localTableNavigationView;
    // The two panes hold the same kinds of controls, so the names of the local ones must include
    // their side. The two tags are expected as static text under their plain words.
    std::vector<Expected> table = {
        {"local path", [&] { return localNavigation->fileInputPathView()->filePathTextField(); },
         QAccessible::EditableText, [] { return localPane(LocalizedTable::text("FileTrans.location")); }},
        {"local refresh", [&] { return localNavigation->refreshButton(); }, QAccessible::Button,
         [] { return localPane(Localizable::Tooltip::Reload::data()); }},
        {"local new folder", [&] { return localNavigation->newFolderButton(); }, QAccessible::Button,
         [] { return localPane(LocalizedTable::text("FileTrans.folderName")); }},
        {"Local tag", [&] { return view.localComputerTag; }, QAccessible::StaticText,
         [] { return text(LocalizedTable::text("FileTrans.local")); }},
        {"Remote tag", [&] { return view.remoteComputerTag; }, QAccessible::StaticText,
         [] { return text(LocalizedTable::text("FileTrans.remote")); }},
    };
    expectSpoken(table);
    for (auto* send : {view.sentLocalFilesButton, view.sentRemoteFilesButton}) {
        QAccessibleInterface* iface = spoken(send);
        EXPECT_EQ(iface->role(), QAccessible::Button);
        EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty());
    }
    // Tab never stops at a tag.
    std::vector<QWidget*> stops;
    // There is no test for a full cycle here: a fixed 30 presses are made and each focused widget
    // is noted, repeats included.
    for (int press = 0; press < 30; ++press) {
        key(XK_Tab);
        stops.push_back(QApplication::focusWidget());
    }
    // The casts give both tags the one pointer type that the braced list and the comparison with
    // the stops need.
    for (QWidget* tag : {static_cast<QWidget*>(view.localComputerTag), static_cast<QWidget*>(view.remoteComputerTag)})
        EXPECT_EQ(std::count(stops.begin(), stops.end(), tag), 0);
}

// The sign-in window, shown when no one is signed in.
TEST_F(AccessibilityUnderXvfbTest, TheSignInWindowSpeaksAsTheControlsItStandsFor) {
    // Signing out has to come before setupRootWindow, which then brings up the sign-in window in
    // place of home.
    UserManager::shared().token.set(std::nullopt);
    delegate->setupRootWindow(true);
    // Looks the window up afresh on each call, because the controller and its widget appear only
    // after the set-up has run. Null until the widget is visible.
    auto signIn = [&]() -> QWidget* {
        auto* shell =
            delegate->windowController ? dynamic_cast<QtShellWindow*>(delegate->windowController->window()) : nullptr;
        return shell && shell->widget() && shell->widget()->isVisible() ? shell->widget() : nullptr;
    };
    ASSERT_TRUE(waitFor([&] { return signIn() != nullptr; }));
    XvfbApplication::settle(500);
    // Starts at zero and is raised by faultsOf; the minimum below keeps an empty or half-built
    // window from passing with no faults.
    int examined = 0;
    expectNoFaults(signIn(), "sign-in", &examined);
    // The Google button, the two links below it and the three window buttons.
    EXPECT_GE(examined, 6);
}

} // namespace
