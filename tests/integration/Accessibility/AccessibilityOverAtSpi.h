/*
 * Runs the program under Xvfb, reads its accessibility tree as a screen reader would over AT-SPI,
 * and compares that tree with what the widgets show and do. The free functions ask each widget for
 * its own state, and faultsHeard sets those answers against the nodes a walk returned. The fixture
 * wires the program to in-memory stores, starts the reader last and offers helpers to open windows
 * and find their parts. Tests call openHome first, since many of the lookups start from the home
 * window, then expectHeardAsShown for whole windows or nodeOf for a single object.
 */
#pragma once

// The program under a screen reader's client over AT-SPI, as the AT-SPI tests open it, and what they hold the
// heard tree against.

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

// Searches the whole subtree, not just direct children, and leaves the root itself out. The
// dynamic_cast also finds types that are no QObject of their own, such as a mixed-in accessibility
// base.
template <class T> std::vector<T*> childrenOfType(const QWidget* root) {
    std::vector<T*> found;
    for (QWidget* child : root->findChildren<QWidget*>())
        if (auto* typed = dynamic_cast<T*>(child))
            found.push_back(typed);
    return found;
}

// Looks through visible top-level windows only, trying the window itself before what it contains.
// A widget found inside may itself be hidden, as only the window's visibility is checked.
template <class T> T* findOpen() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (auto* typed = dynamic_cast<T*>(top))
            return typed;
        // Returns on the first round; the loop is just a way to take the first match, if there is
        // one.
        for (auto* typed : childrenOfType<T>(top))
            return typed;
    }
    return nullptr;
}

inline QString text(const std::string& value) {
    return QString::fromStdString(value);
}

inline std::string described(const QWidget* widget) {
    // Dereferencing gives the widget's real class, not QWidget. The spelling depends on the
    // compiler, so it suits messages and not comparisons.
    std::string out = typeid(*widget).name();
    if (!widget->objectName().isEmpty())
        out += " '" + widget->objectName().toStdString() + "'";
    return out;
}

// The control's own enabled flag: what it draws and does, whatever the widget's flag says.
inline bool ownEnabled(const QWidget* widget) {
    // Qt reports a widget as disabled when an ancestor is, so a disabled parent settles the matter
    // before any flag of the control's own is asked.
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
    // The general accessibility bases come after the concrete classes, so a widget that matches
    // both is judged by its concrete class.
    if (auto* control = dynamic_cast<const AccessibleControl*>(widget))
        return control->isControlEnabled();
    if (auto* check = dynamic_cast<const AccessibleCheck*>(widget))
        return check->isTickable();
    return true;
}

// The control's own checked state, for the controls that have one.
inline std::optional<bool> ownChecked(QWidget* widget) {
    // The kit's switch and tick are asked before Qt's button, so their own state wins if a widget
    // is more than one of these.
    if (auto* toggle = dynamic_cast<ScalableSwitch*>(widget))
        return toggle->isOn();
    if (auto* check = dynamic_cast<AccessibleCheck*>(widget))
        return check->isTicked();
    // A button that is not checkable is always unchecked in Qt; it is left out so that it counts
    // as having no such state at all.
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isCheckable())
        return button->isChecked();
    // No value means there is nothing to compare, which is different from unchecked.
    return std::nullopt;
}

// What the control shows as its title, when it shows one.
inline QString shownTitle(QWidget* widget) {
    if (auto* button = dynamic_cast<Ruvane::MacButton*>(widget)) {
        // The attributed title is what is drawn when there is one; the plain title only stands in
        // when that is empty or blank.
        const QString shownText = button->attributedTitle().string().simplified();
        return shownText.isEmpty() ? button->title().simplified() : shownText;
    }
    // Strips the shortcut marks as Qt does when drawing. A doubled ampersand is parked as a
    // control character first, or the removal would take it too: "Cut && &Paste" ends as "Cut &
    // Paste".
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isVisible())
        return QString(button->text())
            .replace(QStringLiteral("&&"), QStringLiteral("\x1f"))
            .remove(QLatin1Char('&'))
            .replace(QLatin1Char('\x1f'), QLatin1Char('&'))
            .simplified();
    // An empty title turns the comparison in faultsHeard off. Otherwise the heard name must begin
    // with the title: for "Save", "Save, all files" passes and "Button Save" does not.
    return {};
}

// What a user can act on, the views Tab passes by included: what takes the keyboard, every button, a kit button
// with an action, the kit's own-flag buttons (acting or not just now), a switch, a tick and a list's rows.
inline bool userCanActOn(QWidget* widget) {
    // A list's banner is no row: its own controls are asked.
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (auto* tree = dynamic_cast<CustomOutlineScrollView*>(parent); tree && tree->headerView() == widget)
            return false;
    // A bit test, so strong and wheel focus pass as well, while a widget that takes focus by click
    // alone does not.
    if (widget->focusPolicy() & Qt::TabFocus)
        return true;
    if (qobject_cast<QAbstractButton*>(widget))
        return true;
    // A kit button is settled here: without an action it is plain decoration, and the list below
    // is not tried.
    if (auto* button = dynamic_cast<Ruvane::MacButton*>(widget))
        return button->targetActions().count() > 0;
    // Counts these whether or not they are enabled, so that a disabled one is still checked for
    // sounding disabled.
    return dynamic_cast<FileTransferImageButton*>(widget) || dynamic_cast<FileTransferSentButton*>(widget) ||
           dynamic_cast<SplitHomeToolbarNormalView*>(widget) || dynamic_cast<ScalableSwitch*>(widget) ||
           dynamic_cast<CustomOutlineBaseCellView*>(widget) || dynamic_cast<AccessibleControl*>(widget) ||
           dynamic_cast<NowDeviceWallPaperBottomActionCell*>(widget) ||
           dynamic_cast<NowDeviceAppStartSubCell*>(widget) || dynamic_cast<AccessibleCheck*>(widget);
}

inline bool shown(const QWidget* widget) {
    // A widget scrolled or clipped out of sight still reports itself visible; the empty region is
    // what tells it from one the user can see.
    return widget->isVisible() && !widget->visibleRegion().isEmpty();
}

// Starts at the parent, so the item view itself is not inside one and still gets checked; only
// widgets placed within it are.
inline bool insideItemView(const QWidget* widget) {
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (parent->inherits("QAbstractItemView"))
            return true;
    return false;
}

// The role names must match the reader's spelling exactly, as faultsHeard compares strings. A
// control whose role is not listed here is reported, so a new kind of control needs its role
// added.
inline const QStringList& controlRoles() {
    static const QStringList roles = {
        "push button", "toggle button", "check box",  "radio button", "combo box",       "text",
        "entry",       "password text", "page tab",   "tree",         "tree item",       "list",
        "list item",   "table",         "table cell", "menu item",    "check menu item", "link",
        "slider",      "spin button",   "tree table"};
    return roles;
}

// The roles of controls a user presses or toggles.
inline const QStringList& pressedRoles() {
    // A subset of controlRoles. Texts, lists, sliders and the like are left out because they may
    // be enabled and still offer no action.
    static const QStringList roles = {"push button", "toggle button", "check box", "radio button",   "combo box",
                                      "page tab",    "menu item",     "link",      "check menu item"};
    return roles;
}

// Everything a screen reader hears wrong of one window's controls: a control it cannot find from the desktop, a
// role no control has, no name, a name other than the title it shows, two of a kind by one name, an enabled state
// or a checked state other than the control's own, an action offered by a control that does nothing or none by one
// that acts; and the window itself neither a frame nor a dialog, or nameless.
inline std::vector<std::string> faultsHeard(QWidget* window, const std::vector<ScreenReader::Node>& nodes) {
    std::vector<std::string> faults;
    auto fault = [&](const QWidget* widget, const std::string& what) {
        faults.push_back(described(widget) + ": " + what);
    };
    // A missing or misnamed window is noted without stopping, so its controls are examined in the
    // same run. The role "alert" passes for a message box only.
    if (const auto* node = ScreenReader::find(nodes, ScreenReader::pathOf(window))) {
        if (node->role != "frame" && node->role != "dialog" &&
            !(node->role == "alert" && qobject_cast<QMessageBox*>(window)))
            fault(window, "the window reads as \"" + node->role.toStdString() + "\"");
        if (node->name.trimmed().isEmpty())
            fault(window, "the window has no name");
    } else {
        fault(window, "the window is not on the desktop");
    }
    // Keyed by role and name together, so a button and a link may share a name. Two push buttons
    // heard as "Delete" give one fault, reported on the first of them with the count 2.
    std::map<std::pair<QString, QString>, std::vector<QWidget*>> heardAs;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        // Qt also returns dialogs parented to this window; they are windows of their own and are
        // checked by a call of their own. Hidden or clipped widgets and those inside item views
        // are passed over too.
        if (widget->isWindow() || !shown(widget) || !userCanActOn(widget) || insideItemView(widget))
            continue;
        // The control event view is exempt from every check below, though widgets inside it are
        // still visited.
        if (dynamic_cast<ControlEventView*>(widget))
            continue;
        const ScreenReader::Node* node = ScreenReader::find(nodes, ScreenReader::pathOf(widget));
        // A scrolling pane the keys move is read through its texts; a Tab stop says what it holds.
        if (qobject_cast<QAbstractScrollArea*>(widget) && !dynamic_cast<CustomOutlineScrollView*>(widget)) {
            // A pane is at fault only when Tab stops on it, it has a node and that node is
            // nameless. The kit's outline list does not come this way and goes through the full
            // checks.
            if (node && (widget->focusPolicy() & Qt::TabFocus) && node->name.trimmed().isEmpty())
                fault(widget, "a Tab stop with no name");
            continue;
        }
        // The checks that follow read through the node, so a widget without one has to end here.
        if (!node) {
            fault(widget, "not reachable from the desktop");
            continue;
        }
        // With a wrong role the later checks would mean little, so only this fault is reported.
        if (!controlRoles().contains(node->role)) {
            fault(widget, "reads as \"" + node->role.toStdString() + "\"");
            continue;
        }
        // A tree may go without a name; every other role needs one.
        if (node->role != "tree" && node->name.trimmed().isEmpty())
            fault(widget, "has no name");
        const bool enabled = ownEnabled(widget);
        // Both states must match the control. The message words only the enabled one, so when its
        // two halves agree, it is the sensitive state that differs.
        if (node->is("enabled") != enabled || node->is("sensitive") != enabled)
            fault(widget, std::string("reads as ") + (node->is("enabled") ? "enabled" : "disabled") + " while it is " +
                              (enabled ? "enabled" : "disabled"));
        // The two action checks mirror each other: a disabled control may offer no action, and an
        // enabled one must offer some if its role is one that is pressed.
        if (!enabled && !node->actions.isEmpty())
            fault(widget, "offers \"" + node->actions.front().toStdString() + "\" while disabled");
        if (enabled && node->actions.isEmpty() && pressedRoles().contains(node->role))
            fault(widget, "a " + node->role.toStdString() + " with nothing to do");
        // The first test asks whether the control has a checked state at all, the second compares
        // its value.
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

// Puts each line on a new indented row, so the list reads well after a failure message; no lines
// give an empty string.
inline std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines)
        out += "\n  " + line;
    return out;
}

// The texts a row shows on the screen, in the order they were made.
inline QString shownTexts(const QWidget* row) {
    QStringList texts;
    for (const QWidget* child : row->findChildren<QWidget*>()) {
        // Asks for plain visibility and not shown(), so texts of a row scrolled out of view still
        // count.
        if (!child->isVisible())
            continue;
        QString shownText;
        if (auto* field = dynamic_cast<const Ruvane::TextField*>(child))
            shownText = field->stringValue();
        else if (auto* label = qobject_cast<const QLabel*>(child))
            shownText = label->text();
        // Blank texts are dropped, so no stray commas appear: "Desk", " " and " Online " give
        // "Desk, Online".
        if (!shownText.simplified().isEmpty())
            texts.append(shownText.simplified());
    }
    return texts.join(QStringLiteral(", "));
}

inline bool heard(const std::vector<ScreenReader::Event>& events, const QString& type, const QString& source,
                  std::optional<int> detail = std::nullopt) {
    // The type is matched by its beginning, so "object:state-changed" also finds
    // "object:state-changed:focused". The source path must be equal, and without a detail any
    // value will do.
    for (const auto& event : events)
        if (event.type.startsWith(type) && event.source == source && (!detail || event.detail1 == *detail))
            return true;
    return false;
}

// For the message when an expected event was not heard. It prints role and name, not the source
// path that heard() compares.
inline std::string listed(const std::vector<ScreenReader::Event>& events) {
    std::string out;
    for (const auto& event : events)
        out += "\n  " + event.type.toStdString() + " " + event.role.toStdString() + " '" + event.name.toStdString() +
               "' " + std::to_string(event.detail1);
    return out;
}

// Builds on the Xvfb program fixture and owns the reader and the stores of one test. SetUp ends
// with the program wired but no home window open; openHome does that, and closeWindows takes back
// the global settings made here.
class AccessibilityOverAtSpiTest : public SpiltHomeProgramUnderXvfbTest {
protected:
    void SetUp() override {
        // Asked before the base class starts the program, so a machine without a usable bus skips
        // at once.
        if (const QString why = ScreenReader::unavailable(); !why.isEmpty())
            GTEST_SKIP() << "no screen reader can listen here: " << why.toStdString();
        SpiltHomeProgramUnderXvfbTest::SetUp();
        // A skip or a fatal failure inside the base SetUp returns only from that function, so it
        // has to be looked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        ProgramServicesWindows::install();
        AppDelegateServices services;
        services.userManager = &UserManager::shared();
        services.keyValueStorage = &KeyValueStorageManager::shared();
        SplitHomeProgramWiring::installServices(services);
        AppSettingProgramWiring::installServices(services);
        // The former shared delegate is let go before the new one is built, and the new one is
        // shared before any wiring connects to it.
        AppDelegate::setShared(nullptr);
        delegate = std::make_shared<AppDelegate>(shell, services);
        AppDelegate::setShared(delegate);
        ControlDeviceProgramWiring::connect(delegate);
        SplitHomeProgramWiring::connect(delegate);
        AppSettingProgramWiring::connect(delegate);
        // Each identifier gets one fake store, made on first use and kept in the map, so opening
        // it again finds what was written before. The function holds this and must be removed
        // before the fixture goes.
        KeyValueStore::setOpener([this](const std::string& id) {
            auto& kept = stores[id];
            if (!kept)
                kept = std::make_shared<FakeKeyValueStore>();
            return kept;
        });
        local = scratch.path() / "local";
        fs::create_directories(local);
        // The transfer records and the remembered paths are set before the file transfer wiring
        // connects, so it starts with no old transfers and a local folder inside the scratch
        // directory.
        FileTransferStoreManager::shared().saveModels<FileTransferStatusListModel>({}, std::nullopt, kHomeDevice);
        KeyValueStorageManager::shared().fileTransLocalPath.set({{kHomeDevice, local.string()}});
        KeyValueStorageManager::shared().fileTransRemotePath.set({});
        FileTransferProgramWiring::connect(delegate);
        // Comes last, when the program is wired and there is something on the desktop to find.
        ASSERT_TRUE(reader.start()) << "the screen reader never found the program on the desktop";
    }
    void closeWindows() override {
        // The delegate is null when SetUp stopped early.
        if (delegate) {
            // A copy, because the delegate's own collection empties as the windows close, and
            // looping over it directly would be upset by that.
            const auto transfers = delegate->fileWindowController;
            for (const auto& window : transfers)
                if (window)
                    window->close();
            (void)waitFor([&] { return delegate->fileWindowController.empty(); }, 20);
        }
        // Settings and account deletion windows are recognised by the views inside them and closed
        // before the base class closes its own.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && (!childrenOfType<AppSettingSwiftUIView>(top).empty() ||
                                     !childrenOfType<DeleteAccountView>(top).empty()))
                top->close();
        SpiltHomeProgramUnderXvfbTest::closeWindows();
        // Undoes what SetUp put into shared storage, so the next test does not inherit this one's
        // paths or an opener that points to a destroyed fixture.
        KeyValueStorageManager::shared().fileTransLocalPath.set({});
        KeyValueStorageManager::shared().fileTransRemotePath.set({});
        KeyValueStore::setOpener(nullptr);
    }

    // Null while any link from the root to the content is missing, so it can be polled during
    // start-up. The pointer is not owned and is best asked for anew after the window changes.
    [[nodiscard]] SpiltHomeViewController* homeVC() const {
        auto* root = home();
        return root && root->home() ? root->home()->contentVC().get() : nullptr;
    }
    // Null when the content shown is some other page.
    [[nodiscard]] std::shared_ptr<NowDeviceController> nowPage() const {
        auto* vc = homeVC();
        return vc ? std::dynamic_pointer_cast<NowDeviceController>(vc->contentItem()) : nullptr;
    }
    // Also null when the identifier belongs to an item that is no normal toolbar button.
    [[nodiscard]] SplitHomeToolbarNormalView* toolbarButton(std::string_view identifier) const {
        auto* vc = homeVC();
        return vc && vc->toolbar() ? dynamic_cast<SplitHomeToolbarNormalView*>(vc->toolbar()->itemView(identifier))
                                   : nullptr;
    }
    // Each step down to the list is checked, so this too can be polled before the page exists.
    [[nodiscard]] CustomOutlineScrollView* list() const {
        auto* vc = homeVC();
        auto page = vc ? std::dynamic_pointer_cast<SwitchDeviceViewController>(vc->switchItem()) : nullptr;
        return page && page->switchDeviceView() ? page->switchDeviceView()->outlineView() : nullptr;
    }
    // The title must match exactly and the first match wins, so for a device listed in two
    // sections only one of its rows is returned.
    [[nodiscard]] QWidget* deviceRow(const QString& name) const {
        if (!list())
            return nullptr;
        for (const auto& [path, cell] : list()->rowCells())
            if (auto* row = dynamic_cast<SwitchDeviceItemTableCell*>(cell.data());
                row && row->titleLabel()->stringValue() == name)
                return row;
        return nullptr;
    }
    // Same search among section headings; null when there is no list or no such heading.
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
        // Reads through homeVC() unchecked, so the home controller must exist before this is
        // called.
        for (const auto& shownVC : homeVC()->presentedViewControllers())
            if (auto found = std::dynamic_pointer_cast<VersionUpdateMessageViewController>(shownVC))
                return found;
        return nullptr;
    }

    // Opens the home window, passes the update sheet and returns once the page and the device list
    // are filled. Its assertions end only this function, so a caller that depends on the window
    // should check for a fatal failure afterwards.
    void openHome(const std::function<void(QWidget*)>& onSheet = nullptr) {
        delegate->setupRootWindow(true);
        ASSERT_NE(home(), nullptr);
        // homeVC() is tested first because whatsNew() would otherwise read through null while the
        // window is still being built.
        ASSERT_TRUE(waitFor([&] { return homeVC() && whatsNew() != nullptr && whatsNew()->view()->isVisible(); }));
        XvfbApplication::settle(300);
        // The sheet is closed right after this, so the callback is the place to examine it.
        if (onSheet)
            onSheet(whatsNew()->view()->window());
        click(&whatsNew()->alertView().cancelButton());
        ASSERT_TRUE(waitFor([&] { return whatsNew() == nullptr; }));
        // The sheet being gone is not enough: the page needs its device details and the list at
        // least one row before a walk would find them.
        ASSERT_TRUE(waitFor([&] {
            auto page = nowPage();
            return page && page->desktopView() && page->desktopView()->deviceInfo() &&
                   page->desktopView()->isVisible() && list() && !list()->rowCells().empty();
        }));
        XvfbApplication::settle(300);
        QWidget* window = home()->home()->window();
        // Tests of focus and of the active state need the window to have the keyboard, so this
        // waits until it really does.
        window->activateWindow();
        ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }));
    }

    FileTransferWindowController* openTransferWindow() {
        auto deviceModel = std::make_shared<DeviceModel>();
        deviceModel->deviceID = kHomeDevice;
        // The room manager is pointed at the home device before the window opens.
        auto& rooms = ControllerRoomManager::shared();
        rooms.currentSelectDeviceId = kHomeDevice;
        rooms.switchTo(kHomeDevice);
        auto* controller = FileTransferProgramWiring::openFileTransferWindow(
            delegate, HomeDeviceViewModel::controlInput(deviceModel, HomeDeviceViewModel::programWindows(), false));
        // The caller gets null when no window was opened and has to check for it.
        if (!controller)
            return nullptr;
        auto& model = *controller->contentVC().viewModel();
        // An expectation, not an assertion, so the controller is returned even when no remote
        // files arrive, and the test is already marked as failed.
        EXPECT_TRUE(waitFor([&] { return !model.remoteFileDataSource.empty(); }));
        XvfbApplication::settle(300);
        return controller;
    }

    // Takes one walk of the tree and holds all checks against that snapshot, so the window should
    // have settled beforehand. Without a windowName only a blank window name is a fault.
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
        // Collects the window's descendants in one pass, which needs each parent to come before
        // its children in the walk; a child met earlier would be missed.
        for (const auto& node : nodes)
            if (inside.count(node.parent)) {
                inside.insert(node.path);
                if (node.role == "frame")
                    faults.push_back("a part of the window reads as a frame \"" + node.name.toStdString() + "\"");
            }
        // An alert's texts are read as they show, each its own text.
        if (qobject_cast<QMessageBox*>(window))
            for (QLabel* label : window->findChildren<QLabel*>()) {
                // Labels that are hidden, clipped away or blank have nothing to be heard.
                if (!shown(label) || label->text().trimmed().isEmpty())
                    continue;
                // Unlike a button, whose name may go on after its title, an alert's text must be
                // heard exactly as the label holds it.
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
        // Prints all faults at once and goes on to the check of active windows.
        EXPECT_TRUE(faults.empty()) << name << ":" << joined(faults);
        // One window has the keyboard, and only that one says it is active.
        int active = 0;
        // Counts over the whole desktop at depth 1, not just this window. None at all is accepted,
        // two are not.
        for (const auto& node : nodes)
            if (node.depth == 1 && node.is("active"))
                ++active;
        EXPECT_LE(active, 1) << name << ": windows claiming to be active";
    }

    // Looks up one object afresh instead of using an earlier walk, so it sees the present state. A
    // missing node fails the test and gives an empty node, which keeps the caller from reading
    // nothing.
    ScreenReader::Node nodeOf(QObject* object) {
        const auto found = reader.node(ScreenReader::pathOf(object));
        EXPECT_TRUE(found.has_value()) << "no node for " << (object ? object->metaObject()->className() : "nothing");
        return found.value_or(ScreenReader::Node{});
    }

    // Null when no sheet is attached or the sheet is not a message box; the home window itself
    // must be open.
    [[nodiscard]] QMessageBox* shownAlert() const {
        return qobject_cast<QMessageBox*>(SheetAttachment::shownSheet(home()->home()->window()));
    }
    template <class Page> [[nodiscard]] std::shared_ptr<Page> shownSheet() const {
        // Asks whether the view is loaded before touching it, so pages that have none yet are
        // passed over.
        for (const auto& shownVC : homeVC()->presentedViewControllers())
            if (auto page = std::dynamic_pointer_cast<Page>(shownVC);
                page && page->isViewLoaded() && page->view()->isVisible())
                return page;
        return nullptr;
    }
    [[nodiscard]] QAbstractButton* alertButton(QMessageBox* alert, const std::string& title) const {
        // Compares the raw button text, shortcut marks included, and returns null when none is
        // equal.
        for (QAbstractButton* button : alert->buttons())
            if (button->text() == text(title))
                return button;
        return nullptr;
    }

    ScreenReader reader;
    fs::path local;
    // Shares ownership of the stores handed to the program, so a test can look into them by
    // identifier.
    std::map<std::string, std::shared_ptr<FakeKeyValueStore>> stores;
};
