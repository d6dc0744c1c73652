#include "Extension/TextFieldShortcuts.h"

#include "Extension/TextFieldShortcut.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <string>

namespace {

class ShortcutFilter final : public QObject {
public:
    explicit ShortcutFilter(QLineEdit& field) : QObject(&field), field_(field) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &field_ || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)) {
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        std::string characters;
        if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) {
            characters.push_back(char('a' + (key->key() - Qt::Key_A)));
        } else if (key->key() == Qt::Key_Escape) {
            characters = "\x1b";
        }
        const TextFieldShortcutKeys keys{
            .command = modifiers.testFlag(Qt::ControlModifier),
            .shift = modifiers.testFlag(Qt::ShiftModifier),
            .otherModifiers = modifiers.testAnyFlags(Qt::AltModifier | Qt::MetaModifier),
            .characters = characters,
        };
        const auto action = textFieldShortcut(!field_.isReadOnly() && field_.isEnabled(), true, keys);
        if (action == TextFieldShortcutAction::defaultHandling) {
            return false;
        }
        if (event->type() == QEvent::ShortcutOverride) {
            // Claims the key so that no window shortcut takes it first.
            event->accept();
            return action != TextFieldShortcutAction::endEditing;
        }
        switch (action) {
        case TextFieldShortcutAction::selectAll:
            field_.selectAll();
            return true;
        case TextFieldShortcutAction::copy:
            field_.copy();
            return true;
        case TextFieldShortcutAction::paste:
            field_.paste();
            return true;
        case TextFieldShortcutAction::cut:
            field_.cut();
            return true;
        case TextFieldShortcutAction::undo:
            field_.undo();
            return true;
        case TextFieldShortcutAction::redo:
            field_.redo();
            return true;
        case TextFieldShortcutAction::endEditing:
            field_.clearFocus();
            return false;
        case TextFieldShortcutAction::defaultHandling:
            break;
        }
        return false;
    }

private:
    QLineEdit& field_;
};

} // namespace

void installTextFieldShortcuts(QLineEdit& field) {
    field.installEventFilter(new ShortcutFilter(field));
}
