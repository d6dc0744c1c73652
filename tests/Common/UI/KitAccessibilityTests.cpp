/*
 * Builds kit widgets and reads them back through Qt's accessibility interfaces, the way a screen
 * reader would. The fixture installs the kit's accessibility support and holds a parent window; a
 * test adds controls, looks up their interfaces with a small helper and compares role, name, state
 * and children. Actions go through a second helper that insists the action is offered before it
 * performs it. Several tests change a control after a first reading and read again, so roles,
 * names and states have to follow the live widget.
 */
#include "Common/UI/Alerts.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/KitAccessibility.h"
#include "Common/UI/ScalableSwitch.h"
#include "Ruvane/ImageButton.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/View.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Qt keeps the returned interface in its own cache and owns it, so callers must not delete it. It
// is looked up again at each call, which is cheap enough to do inside every expectation.
QAccessibleInterface* spoken(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The ASSERT macros return from the function they stand in, so this one must return void. When one
// fails, only this helper ends: the failure is recorded and the calling test goes on with its next
// line.
void act(QObject* control, const QString& action) {
    auto* actions = spoken(control)->actionInterface();
    ASSERT_NE(actions, nullptr);
    // Checked first so that a missing action fails here by name, and not later as an effect that
    // did not happen.
    ASSERT_TRUE(actions->actionNames().contains(action));
    actions->doAction(action);
}

class KitAccessibilityTest : public testing::Test {
protected:
    void SetUp() override {
        // Runs before the test makes its first widget, so no interface is looked up ahead of it.
        // As SetUp runs for each test, install is called many times in one process.
        KitAccessibility::install();
        window = std::make_unique<QWidget>();
    }
    // Parent of the widgets the tests create with a plain new, which are deleted along with it. It
    // stays hidden unless a test shows it.
    std::unique_ptr<QWidget> window;
};

// Each kit control as the control it stands for: its role and the name it is known by.
TEST_F(KitAccessibilityTest, EachKitControlHasTheRoleAndNameOfTheControlItStandsFor) {
    auto* titled = new Ruvane::MacButton(window.get());
    titled->setTitle(QStringLiteral("Sign Out"), Ruvane::MacButton::State::normal);
    titled->addTarget(window.get(), [](Ruvane::MacButton&) {});
    titled->updateAppearance();
    // Differs from the button above in having no target, and that alone must turn the role from
    // Button into StaticText.
    auto* tag = new Ruvane::MacButton(window.get());
    tag->setTitle(QStringLiteral("Local"), Ruvane::MacButton::State::normal);
    tag->updateAppearance();
    // Has a target but no title, so its name can only come from the label placed inside it.
    auto* captioned = new Ruvane::MacButton(window.get());
    captioned->addTarget(window.get(), [](Ruvane::MacButton&) {});
    auto* caption = new CustomLabel(captioned);
    caption->setStringValue(QStringLiteral("Connect"));
    auto* icon = new Ruvane::ImageButton(window.get());
    icon->setToolTip(QStringLiteral("Refresh"));
    auto* text = new CustomLabel(window.get());
    text->setStringValue(QStringLiteral("Online"));
    // The label is a sibling of the switch and not its child, so nothing but the setLabel call
    // ties the two together.
    auto* label = new QLabel(QStringLiteral("Launch at login"), window.get());
    auto* toggle = new ScalableSwitch(1.0, window.get());
    KitAccessibility::setLabel(toggle, label);
    // A plain widget has no click role of its own; setButton supplies it, and the label inside
    // supplies the name.
    auto* clickable = new QWidget(window.get());
    KitAccessibility::setButton(clickable);
    auto* clickableText = new QLabel(QStringLiteral("Remote Desktop"), clickable);
    (void)clickableText;

    struct Case {
        const char* what;
        QWidget* control;
        QAccessible::Role role;
        const char* name;
    };
    const std::vector<Case> cases = {
        {"a button named by its title", titled, QAccessible::Button, "Sign Out"},
        {"a button with no action reads as text", tag, QAccessible::StaticText, "Local"},
        {"a button named by the text it shows", captioned, QAccessible::Button, "Connect"},
        {"an icon-only button named by its tooltip", icon, QAccessible::Button, "Refresh"},
        {"a label", text, QAccessible::StaticText, "Online"},
        {"a switch named by its label", toggle, QAccessible::CheckBox, "Launch at login"},
        {"a view that acts on a click, named by its texts", clickable, QAccessible::Button, "Remote Desktop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QAccessibleInterface* iface = spoken(c.control);
        // Ends the whole test on null, since the lines below would dereference it.
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), c.name);
    }
    // Reading as text is not enough: a control with nothing to do must not claim keyboard focus
    // either.
    EXPECT_FALSE(spoken(tag)->state().focusable);
    bool labelled = false;
    // The name check above would pass with a copied string. This one follows the relation and
    // wants it to lead to the very QLabel that was given to setLabel.
    for (const auto& [other, relation] : spoken(toggle)->relations(QAccessible::Label))
        labelled = labelled || (other->object() == label && relation == QAccessible::Label);
    EXPECT_TRUE(labelled);
}

// Press and toggle through the interface do what a click does; a disabled control offers neither.
TEST_F(KitAccessibilityTest, PressAndToggleThroughTheInterfaceDoWhatAClickDoes) {
    int presses = 0;
    auto* button = new Ruvane::MacButton(window.get());
    button->setTitle(QStringLiteral("Settings"), Ruvane::MacButton::State::normal);
    button->addTarget(window.get(), [&](Ruvane::MacButton&) { ++presses; });
    // The counter is compared straight afterwards with no event loop in between, so the target
    // must have run by the time doAction returns.
    act(button, QAccessibleActionInterface::pressAction());
    EXPECT_EQ(presses, 1);
    button->setEnabled(false);
    EXPECT_TRUE(spoken(button)->state().disabled);
    // A disabled button still has an action interface; it is the list of names that becomes empty.
    EXPECT_TRUE(spoken(button)->actionInterface()->actionNames().isEmpty());

    // Keeps every callback value in order, so the comparison with {true} fails on a second call as
    // well as on a wrong state.
    std::vector<bool> told;
    auto* toggle = new ScalableSwitch(1.0, window.get());
    toggle->onToggle = [&](bool on) { told.push_back(on); };
    EXPECT_TRUE(spoken(toggle)->state().checkable);
    EXPECT_FALSE(spoken(toggle)->state().checked);
    act(toggle, QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(spoken(toggle)->state().checked);
    EXPECT_EQ(told, std::vector<bool>{true});
}

// A pop-up: a combo box whose value is its choice, expanded while its list is open, and the open list is one of
// the application root's children.
TEST_F(KitAccessibilityTest, APopUpIsAComboBoxWithItsChoiceAndItsOpenListIsInTheTree) {
    auto* popUp = new QToolButton(window.get());
    popUp->setText(QStringLiteral("Quit"));
    auto* list = new QMenu(popUp);
    list->addAction(QStringLiteral("Keep running"));
    list->addAction(QStringLiteral("Quit"));
    KitAccessibility::setPopUp(popUp, list);
    // popup() returns at once, whereas exec() would hold the test until the list closed. The
    // opening is wired here by the test itself, so the press action has to end in the button's
    // clicked signal.
    QObject::connect(popUp, &QToolButton::clicked, list, [popUp, list] { list->popup(popUp->mapToGlobal(QPoint())); });
    window->show();

    // Fetched once while the list is closed and read again after it opens, so the expanded state
    // must be worked out at each reading.
    QAccessibleInterface* iface = spoken(popUp);
    EXPECT_EQ(iface->role(), QAccessible::ComboBox);
    EXPECT_EQ(iface->text(QAccessible::Value).toStdString(), "Quit");
    EXPECT_FALSE(iface->state().expanded);
    QAccessibleInterface* root = spoken(qApp);
    // Walks the root's children afresh on every call, because the set changes as the list opens.
    auto listed = [&] {
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->object() == list)
                return true;
        return false;
    };
    // Establishes that a closed list is absent, so the later true can only come from opening it.
    EXPECT_FALSE(listed());
    act(popUp, QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(iface->state().expanded);
    EXPECT_TRUE(listed());
    // indexOfChild gives -1 for a stranger; it has to agree with the walk through child(i) above.
    EXPECT_GE(root->indexOfChild(spoken(list)), 0);
    list->close();
}

// A kit view that keeps its own enabled flag and acts on a click only while it is on.
class OwnFlagButton final : public Ruvane::View, public AccessibleControl {
public:
    using Ruvane::View::View;
    // Independent of the widget's own enabled flag and off at the start. Changing it sends no
    // signal, so a reader learns of it only by asking isControlEnabled.
    bool on = false;
    int presses = 0;
    [[nodiscard]] bool isControlEnabled() const override { return on; }

protected:
    // The one place that raises the count, so a press made through the interface must arrive here
    // as a mouse release.
    void mouseReleaseEvent(QMouseEvent*) override {
        if (on)
            ++presses;
    }
};

// A control whose enabled flag is its own: always a button, heard disabled with nothing to do while its flag is off,
// whatever the widget's flag says.
TEST_F(KitAccessibilityTest, AControlWithItsOwnEnabledFlagReadsAsItIsDrawn) {
    auto* button = new OwnFlagButton(window.get());
    button->setToolTip(QStringLiteral("Start"));
    // Precondition for the test: with the widget's flag on, the disabled state heard below can
    // only come from the control's own flag.
    ASSERT_TRUE(button->isEnabled());
    EXPECT_EQ(spoken(button)->role(), QAccessible::Button);
    EXPECT_EQ(spoken(button)->text(QAccessible::Name).toStdString(), "Start");
    EXPECT_TRUE(spoken(button)->state().disabled);
    EXPECT_TRUE(spoken(button)->actionInterface()->actionNames().isEmpty());
    // Calls doAction directly because the helper would stop at the missing name. An action that is
    // not offered must do nothing when it is asked for anyway.
    spoken(button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(button->presses, 0);
    button->on = true;
    EXPECT_EQ(spoken(button)->role(), QAccessible::Button);
    EXPECT_FALSE(spoken(button)->state().disabled);
    act(button, QAccessibleActionInterface::pressAction());
    EXPECT_EQ(button->presses, 1);
}

// A pop-up's text is the choice it shows; its list is its child, and the entry it shows is the checked one.
TEST_F(KitAccessibilityTest, APopUpsTextIsItsChoiceAndItsListChecksThatEntry) {
    auto* popUp = new QToolButton(window.get());
    popUp->setText(QStringLiteral("Quit"));
    auto* list = new QMenu(popUp);
    list->addAction(QStringLiteral("Keep running"));
    list->addAction(QStringLiteral("Quit"));
    KitAccessibility::setPopUp(popUp, list);
    QAccessibleInterface* iface = spoken(popUp);
    ASSERT_NE(iface->textInterface(), nullptr);
    // An end of -1 asks for everything up to the end, here the 4 characters of "Quit".
    EXPECT_EQ(iface->textInterface()->text(0, -1).toStdString(), "Quit");
    EXPECT_EQ(iface->textInterface()->characterCount(), 4);
    ASSERT_EQ(iface->childCount(), 1);
    // The list has not been opened in this test, so the child must be reachable while it is
    // closed.
    QAccessibleInterface* shownList = iface->child(0);
    ASSERT_NE(shownList, nullptr);
    EXPECT_EQ(shownList->object(), list);
    ASSERT_EQ(shownList->childCount(), 2);
    EXPECT_EQ(shownList->child(0)->text(QAccessible::Name).toStdString(), "Keep running");
    EXPECT_FALSE(shownList->child(0)->state().checked);
    // Entries added by text alone are not checkable in QMenu; the pop-up support reports them so.
    // The button shows "Quit", which matches the second entry, so child 1 is checked and child 0
    // is not.
    EXPECT_TRUE(shownList->child(1)->state().checkable);
    EXPECT_TRUE(shownList->child(1)->state().checked);
    // Only the button's text changes and setPopUp is not called again, so the check marks must be
    // derived from the current text.
    popUp->setText(QStringLiteral("Keep running"));
    EXPECT_TRUE(shownList->child(0)->state().checked);
    EXPECT_FALSE(shownList->child(1)->state().checked);
}

// A view's name is what it shows: a text inside a hidden part of it (a badge's count) is not read.
TEST_F(KitAccessibilityTest, TextsInAHiddenPartOfAViewAreNotRead) {
    auto* row = new QWidget(window.get());
    KitAccessibility::setButton(row);
    new QLabel(QStringLiteral("Studio PC"), row);
    auto* badge = new QWidget(row);
    new QLabel(QStringLiteral("0"), badge);
    // Hides the container and not the label in it, so the search for texts has to respect hidden
    // ancestors below the row. The window is never shown here, which makes isVisible() false even
    // for "Studio PC"; it cannot be the test for what is read.
    badge->hide();
    EXPECT_EQ(spoken(row)->text(QAccessible::Name).toStdString(), "Studio PC");
    badge->show();
    // Shown texts are joined with a comma and a space.
    EXPECT_EQ(spoken(row)->text(QAccessible::Name).toStdString(), "Studio PC, 0");
}

// A top-level window is a frame, one that belongs to another a dialog; untitled, its heading names it.
TEST_F(KitAccessibilityTest, WindowsAreFramesOrDialogsWithNames) {
    auto titled = std::make_unique<QWidget>();
    titled->setWindowTitle(QStringLiteral("Velkor"));
    EXPECT_EQ(spoken(titled.get())->role(), QAccessible::Window);
    EXPECT_EQ(spoken(titled.get())->text(QAccessible::Name).toStdString(), "Velkor");
    // This window has no parent widget; the Qt::Tool flag is what sets it apart from the plain one
    // above.
    auto sheet = std::make_unique<QWidget>(nullptr, Qt::Tool);
    new QLabel(QStringLiteral("What's New"), sheet.get());
    new QLabel(QStringLiteral("Faster start"), sheet.get());
    EXPECT_EQ(spoken(sheet.get())->role(), QAccessible::Dialog);
    // Only the first text becomes the name, unlike a clickable view, whose texts are joined.
    EXPECT_EQ(spoken(sheet.get())->text(QAccessible::Name).toStdString(), "What's New");
}

// An alert's buttons, its second line and its check box are the toolkit's own controls, though the message box
// makes each without a parent first and a screen reader is listening the whole time.
TEST_F(KitAccessibilityTest, AnAlertsButtonsTextsAndCheckBoxAreTheToolkitsOwnControls) {
    // The active flag is shared by the whole process, so its earlier value is kept and put back at
    // the end.
    const bool wasActive = QAccessible::isActive();
    QAccessible::setActive(true);
    window->show();
    auto* applyToAll = new QCheckBox(QStringLiteral("Apply to all"));
    // Returns with the alert still open, which lets the test inspect it; the result callback has
    // nothing to do here.
    QMessageBox* alert = showProgramAlert(
        window.get(), QStringLiteral("Replace the file?"), QStringLiteral("A file of that name is there already."),
        std::nullopt, {QStringLiteral("Replace"), QStringLiteral("Cancel")}, applyToAll, [](int) {});
    ASSERT_NE(alert, nullptr);
    // Lets the events queued by showing the alert run before its children are read.
    QApplication::processEvents();
    QAccessibleInterface* box = spoken(alert);
    ASSERT_NE(box, nullptr);
    struct Heard {
        QAccessible::Role role;
        QString name;
    };
    std::vector<Heard> children;
    // Roles and names are copied out as plain values, and child positions without an interface are
    // skipped.
    for (int i = 0; i < box->childCount(); ++i)
        if (QAccessibleInterface* child = box->child(i))
            children.push_back({child->role(), child->text(QAccessible::Name)});
    // Looks for role and name together at any position, so the order of the alert's children does
    // not matter.
    const auto has = [&](QAccessible::Role role, const QString& name) {
        return std::any_of(children.begin(), children.end(),
                           [&](const Heard& heard) { return heard.role == role && heard.name == name; });
    };
    EXPECT_TRUE(has(QAccessible::StaticText, QStringLiteral("A file of that name is there already.")))
        << "the second line is not read";
    for (QAbstractButton* button : alert->buttons()) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_EQ(spoken(button)->role(), QAccessible::Button);
        EXPECT_EQ(spoken(button)->text(QAccessible::Name), button->text());
        ASSERT_NE(spoken(button)->actionInterface(), nullptr);
        EXPECT_TRUE(
            spoken(button)->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    EXPECT_EQ(spoken(applyToAll)->role(), QAccessible::CheckBox);
    EXPECT_EQ(spoken(applyToAll)->text(QAccessible::Name).toStdString(), "Apply to all");
    act(applyToAll, QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(spoken(applyToAll)->state().checked);
    // Picked by its text because the order of the buttons is not relied on. There are two, so if
    // the front one is not "Replace" the back one is.
    QAbstractButton* replace = alert->buttons().front()->text() == QStringLiteral("Replace") ? alert->buttons().front()
                                                                                             : alert->buttons().back();
    // The toolkit's button shows the press before it clicks, from the event loop.
    bool clicked = false;
    QEventLoop pressed;
    // Using the loop as context object ends the connection with it, so the lambda cannot outlive
    // the locals it refers to.
    QObject::connect(replace, &QAbstractButton::clicked, &pressed, [&] {
        clicked = true;
        pressed.quit();
    });
    // Bounds the wait: if no click comes within ten seconds the loop ends and the expectation
    // below fails, where the test would otherwise hang.
    QTimer::singleShot(std::chrono::seconds(10), &pressed, &QEventLoop::quit);
    act(replace, QAccessibleActionInterface::pressAction());
    // The click may already have happened inside act. A quit() before exec() has no effect, so
    // entering the loop then would wait out the full ten seconds.
    if (!clicked)
        pressed.exec();
    EXPECT_TRUE(clicked);
    QAccessible::setActive(wasActive);
}

} // namespace
