#pragma once

class QAbstractButton;
class QAction;
class QMenu;
class QString;
class QWidget;

// What the kit's own controls tell assistive technology: the role, name, state and value the desktop's control of the
// same kind would give, and the press or toggle a click would do. Installed once per program; views only say what
// the kit cannot know (which label names a control, which button opens a list, which view acts on a click).
class KitAccessibility final {
public:
    KitAccessibility() = delete;

    // Once the application object exists; a second call changes nothing. The application's root then also lists
    // the open popups, so a popover's and a menu's items can be reached.
    static void install();

    // The control takes its name from what the label shows, and the label is known as its label.
    static void setLabel(QWidget* control, QWidget* label);
    // A button showing its choice that opens a list of choices: a pop-up, whose value is the choice and which is
    // expanded while the list is open.
    static void setPopUp(QAbstractButton* button, QMenu* list);
    // A view that acts on a click though the keyboard passes it by: a button named by its tooltip or its texts.
    static void setButton(QWidget* view);
    // A menu row whose visible title does not say what it does (an icon and a key chord): its function names it.
    static void setMenuItemName(QAction* item, const QString& name);

    // What a control tells after its own state changed, so a screen reader hears it: its enabled flag (an
    // AccessibleControl's), its checked state, its expanded state.
    static void enabledChanged(QWidget* control);
    static void checkedChanged(QWidget* control);
    static void expandedChanged(QWidget* control);
    // A list's row became the chosen one: while the list has the keyboard, the row is the focused node.
    static void rowChosen(QWidget* row);
};

// A control that keeps an enabled flag of its own in place of the widget's (it still swallows the pointer while
// off): a button to assistive technology, disabled and without an action while the flag is off.
class AccessibleControl {
public:
    virtual ~AccessibleControl() = default;
    [[nodiscard]] virtual bool isControlEnabled() const = 0;
};

// A bar a click opens or closes, showing more below it: a button that is expanded while open.
class AccessibleDisclosure {
public:
    virtual ~AccessibleDisclosure() = default;
    [[nodiscard]] virtual bool isDisclosed() const = 0;
};

// A view with a tick that a click or Space toggles (a row of a list to choose from): a check box named by its
// texts, disabled and without an action while it cannot be toggled.
class AccessibleCheck {
public:
    virtual ~AccessibleCheck() = default;
    [[nodiscard]] virtual bool isTicked() const = 0;
    [[nodiscard]] virtual bool isTickable() const = 0;
};

// A view standing for one tab of a row of tabs; the shown one is the selected tab.
class AccessibleTab {
public:
    virtual ~AccessibleTab() = default;
    [[nodiscard]] virtual bool isShownTab() const = 0;
};
