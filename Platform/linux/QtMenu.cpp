#include "Platform/linux/QtMenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

void fill(QMenu* target, const std::shared_ptr<Menu>& model) {
    target->clear();
    for (const auto& item : model->items) {
        if (item.isSeparator) {
            target->addSeparator();
            continue;
        }
        if (item.submenu) {
            auto* submenu = target->addMenu(QtMenu::plainTitle(item.title));
            QtMenu::attach(submenu, item.submenu);
            continue;
        }
        QAction* action = target->addAction(QtMenu::plainTitle(item.title));
        action->setShortcut(QtMenu::shortcut(item));
        // Shown in the menu only: the shortcuts themselves are handled by QtMenuShortcuts.
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        action->setEnabled(static_cast<bool>(item.perform));
        QObject::connect(action, &QAction::triggered, target, [item] {
            if (item.perform)
                item.perform(item);
        });
    }
}

template <class F> void visit(const Menu& menu, F&& f) {
    for (const auto& item : menu.items) {
        if (item.submenu)
            visit(*item.submenu, f);
        else if (!item.isSeparator)
            f(item);
    }
}

} // namespace

namespace QtMenu {

QString plainTitle(const std::string& title) {
    return QString::fromStdString(title).replace('&', "&&");
}

QKeySequence shortcut(const MenuItem& item) {
    if (item.keyEquivalent.empty())
        return {};
    int key = QKeySequence(QString::fromStdString(item.keyEquivalent).toUpper())[0].key();
    int modifiers = 0;
    if (item.modifiers & menuModifierCommand)
        modifiers |= Qt::ControlModifier;
    if (item.modifiers & menuModifierOption)
        modifiers |= Qt::AltModifier;
    if (item.modifiers & menuModifierShift)
        modifiers |= Qt::ShiftModifier;
    if (item.modifiers & menuModifierControl)
        modifiers |= Qt::MetaModifier;
    return QKeySequence(key | modifiers);
}

QKeySequence superShortcut(const MenuItem& item) {
    if (!(item.modifiers & menuModifierCommand) || (item.modifiers & menuModifierControl))
        return {};
    const QKeyCombination ctrl = shortcut(item)[0];
    return QKeySequence(
        QKeyCombination((ctrl.keyboardModifiers() & ~Qt::ControlModifier) | Qt::MetaModifier, ctrl.key()));
}

void attach(QMenu* target, std::shared_ptr<Menu> model) {
    target->setTitle(plainTitle(model->title));
    fill(target, model);
    QObject::connect(target, &QMenu::aboutToShow, target, [target, model] {
        if (model->needsUpdate)
            model->needsUpdate(*model);
        fill(target, model);
    });
}

QMenuBar* menuBar(const std::shared_ptr<Menu>& model, QWidget* parent) {
    auto* bar = new QMenuBar(parent);
    for (const auto& item : model->items) {
        if (!item.submenu)
            continue;
        auto* menu = bar->addMenu(plainTitle(item.submenu->title.empty() ? item.title : item.submenu->title));
        attach(menu, item.submenu);
    }
    return bar;
}

} // namespace QtMenu

QtMenuShortcuts::QtMenuShortcuts(std::shared_ptr<Menu> model, QObject* parent)
    : QObject(parent), model_(std::move(model)) {}

bool QtMenuShortcuts::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    // Taken at its first stop, a matching key press goes no further, so it acts once.
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    const MenuItem* match = nullptr;
    visit(*model_, [&](const MenuItem& item) {
        if (!match && item.perform && !item.keyEquivalent.empty() &&
            (QtMenu::shortcut(item) == pressed || QtMenu::superShortcut(item) == pressed))
            match = &item;
    });
    if (!match)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    const MenuItem chosen = *match;
    chosen.perform(chosen);
    return true;
}
