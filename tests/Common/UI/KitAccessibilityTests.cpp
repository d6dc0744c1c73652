#include "Common/UI/CustomLabel.h"
#include "Common/UI/KitAccessibility.h"
#include "Common/UI/ScalableSwitch.h"
#include "Ruvane/ImageButton.h"
#include "Ruvane/MacButton.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

QAccessibleInterface* spoken(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

void act(QObject* control, const QString& action) {
    auto* actions = spoken(control)->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(action));
    actions->doAction(action);
}

class KitAccessibilityTest : public testing::Test {
protected:
    void SetUp() override {
        KitAccessibility::install();
        window = std::make_unique<QWidget>();
    }
    std::unique_ptr<QWidget> window;
};

// Each kit control as the control it stands for: its role and the name it is known by.
TEST_F(KitAccessibilityTest, EachKitControlHasTheRoleAndNameOfTheControlItStandsFor) {
    auto* titled = new Ruvane::MacButton(window.get());
    titled->setTitle(QStringLiteral("Sign Out"), Ruvane::MacButton::State::normal);
    titled->addTarget(window.get(), [](Ruvane::MacButton&) {});
    titled->updateAppearance();
    auto* tag = new Ruvane::MacButton(window.get());
    tag->setTitle(QStringLiteral("Local"), Ruvane::MacButton::State::normal);
    tag->updateAppearance();
    auto* captioned = new Ruvane::MacButton(window.get());
    captioned->addTarget(window.get(), [](Ruvane::MacButton&) {});
    auto* caption = new CustomLabel(captioned);
    caption->setStringValue(QStringLiteral("Connect"));
    auto* icon = new Ruvane::ImageButton(window.get());
    icon->setToolTip(QStringLiteral("Refresh"));
    auto* text = new CustomLabel(window.get());
    text->setStringValue(QStringLiteral("Online"));
    auto* label = new QLabel(QStringLiteral("Launch at login"), window.get());
    auto* toggle = new ScalableSwitch(1.0, window.get());
    KitAccessibility::setLabel(toggle, label);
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
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), c.name);
    }
    EXPECT_FALSE(spoken(tag)->state().focusable);
    bool labelled = false;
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
    act(button, QAccessibleActionInterface::pressAction());
    EXPECT_EQ(presses, 1);
    button->setEnabled(false);
    EXPECT_TRUE(spoken(button)->state().disabled);
    EXPECT_TRUE(spoken(button)->actionInterface()->actionNames().isEmpty());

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
    QObject::connect(popUp, &QToolButton::clicked, list, [popUp, list] { list->popup(popUp->mapToGlobal(QPoint())); });
    window->show();

    QAccessibleInterface* iface = spoken(popUp);
    EXPECT_EQ(iface->role(), QAccessible::ComboBox);
    EXPECT_EQ(iface->text(QAccessible::Value).toStdString(), "Quit");
    EXPECT_FALSE(iface->state().expanded);
    QAccessibleInterface* root = spoken(qApp);
    auto listed = [&] {
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->object() == list)
                return true;
        return false;
    };
    EXPECT_FALSE(listed());
    act(popUp, QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(iface->state().expanded);
    EXPECT_TRUE(listed());
    EXPECT_GE(root->indexOfChild(spoken(list)), 0);
    list->close();
}

} // namespace
