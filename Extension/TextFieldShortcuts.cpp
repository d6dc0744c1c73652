/*
 * Translates Qt key events into the actions of textFieldShortcut() and performs them on line
 * edits. ShortcutFilter serves the one field it is installed on, while ApplicationShortcutFilter
 * watches the whole application and picks out the line edits among the receivers. Qt sends a
 * ShortcutOverride before the KeyPress: the filters use the first to claim a key and act only on
 * the second.
 */
#include "Extension/TextFieldShortcuts.h"

#include "Extension/TextFieldShortcut.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <string>

namespace {

constexpr const char* kEverywhereProperty = "velkorTextFieldShortcuts";

// Builds the letter from the key code, because the event's own text can be a control character
// while Ctrl is held. It comes out in lower case whatever Shift does: Ctrl+Shift+Z gives "z" with
// both flags set. Other keys except Escape leave the text empty and so get default handling.
TextFieldShortcutAction actionFor(const QLineEdit& field, const QKeyEvent& key) {
    const auto modifiers = key.modifiers() & ~Qt::KeypadModifier;
    std::string characters;
    if (key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z) {
        characters.push_back(char('a' + (key.key() - Qt::Key_A)));
    } else if (key.key() == Qt::Key_Escape) {
        characters = "\x1b";
    }
    const TextFieldShortcutKeys keys{
        .command = modifiers.testFlag(Qt::ControlModifier),
        .shift = modifiers.testFlag(Qt::ShiftModifier),
        .otherModifiers = modifiers.testAnyFlags(Qt::AltModifier | Qt::MetaModifier),
        .characters = characters,
    };
    // A read-only or disabled field counts as not editable, so even copying is left to the field
    // there.
    return textFieldShortcut(!field.isReadOnly() && field.isEnabled(), true, keys);
}

// The editing actions; false for the ones that are not performed here.
bool perform(QLineEdit& field, TextFieldShortcutAction action) {
    switch (action) {
    case TextFieldShortcutAction::selectAll:
        field.selectAll();
        return true;
    case TextFieldShortcutAction::copy:
        field.copy();
        return true;
    case TextFieldShortcutAction::paste:
        field.paste();
        return true;
    case TextFieldShortcutAction::cut:
        field.cut();
        return true;
    case TextFieldShortcutAction::undo:
        field.undo();
        return true;
    case TextFieldShortcutAction::redo:
        field.redo();
        return true;
    case TextFieldShortcutAction::endEditing:
    case TextFieldShortcutAction::defaultHandling:
        break;
    }
    return false;
}

class ShortcutFilter final : public QObject {
public:
    // The field becomes the filter's parent and deletes it, so the filter needs no other owner.
    explicit ShortcutFilter(QLineEdit& field) : QObject(&field), field_(field) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &field_ || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)) {
            return false;
        }
        const auto action = actionFor(field_, *static_cast<QKeyEvent*>(event));
        if (action == TextFieldShortcutAction::defaultHandling) {
            return false;
        }
        if (event->type() == QEvent::ShortcutOverride) {
            // Claims the key so that no window shortcut takes it first.
            event->accept();
            // Escape is claimed too but still passed on to the field; the other shortcuts stop
            // here.
            return action != TextFieldShortcutAction::endEditing;
        }
        if (action == TextFieldShortcutAction::endEditing) {
            field_.clearFocus();
            // Returning false lets the field receive the Escape even though its focus has just
            // been cleared.
            return false;
        }
        // True stops the event, so the field does not carry out the same shortcut a second time.
        return perform(field_, action);
    }

private:
    QLineEdit& field_;
};

// Sees every key event before the receiving field and its own filters. An Escape is let through to the field; only
// when the same event reaches one of the field's ancestors (nothing on the way took it) does editing end.
class ApplicationShortcutFilter final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (type == QEvent::KeyRelease) {
            // The key press is over, so a remembered Escape must not be matched with a later
            // event.
            escapeFrom_.clear();
            return false;
        }
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) {
            return false;
        }
        // Qt offers an unaccepted key press to the parent widget as the same event object. The
        // same address at another receiver therefore means that the Escape has moved on from the
        // field.
        if (type == QEvent::KeyPress && escapeFrom_ && event == escapeEvent_ && watched != escapeFrom_) {
            auto* ancestor = qobject_cast<QWidget*>(watched);
            const QPointer<QLineEdit> field = escapeFrom_;
            // Cleared before clearFocus(), which can run other code; the local copy keeps track of
            // the field.
            escapeFrom_.clear();
            // A field that lost the focus while handling the Escape is left alone.
            if (ancestor && ancestor->isAncestorOf(field) && field->hasFocus()) {
                field->clearFocus();
            }
            return false;
        }
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (!field) {
            return false;
        }
        const auto action = actionFor(*field, *static_cast<QKeyEvent*>(event));
        if (type == QEvent::KeyPress) {
            // A new press at a field replaces an Escape remembered from before.
            escapeFrom_.clear();
        }
        if (action == TextFieldShortcutAction::defaultHandling) {
            return false;
        }
        if (type == QEvent::ShortcutOverride) {
            if (action == TextFieldShortcutAction::endEditing) {
                // Escape is not claimed here, so the field decides for itself and a window
                // shortcut may still take it.
                return false;
            }
            event->accept();
            return true;
        }
        if (action == TextFieldShortcutAction::endEditing) {
            // Nothing ends yet: the field and the event are remembered until the press turns up at
            // an ancestor.
            escapeFrom_ = field;
            escapeEvent_ = event;
            return false;
        }
        return perform(*field, action);
    }

private:
    // Becomes null if the field is deleted while it handles the Escape.
    QPointer<QLineEdit> escapeFrom_;
    // Compared by address and never dereferenced, since the event may be gone by the next call.
    const QEvent* escapeEvent_ = nullptr;
};

} // namespace

void installTextFieldShortcuts(QLineEdit& field) {
    field.installEventFilter(new ShortcutFilter(field));
}

void installTextFieldShortcutsEverywhere(QCoreApplication& application) {
    if (application.property(kEverywhereProperty).toBool()) {
        return;
    }
    // The mark is kept on the application object, so it lasts exactly as long as the filter's
    // parent does.
    application.setProperty(kEverywhereProperty, true);
    application.installEventFilter(new ApplicationShortcutFilter(&application));
}
