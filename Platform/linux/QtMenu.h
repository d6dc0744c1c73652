#pragma once

#include "Platform/Menu.h"

#include <QKeySequence>
#include <QObject>
#include <memory>
#include <vector>

class QMenu;
class QMenuBar;
class QWidget;

// Draws the program's menu descriptions with Qt menus, rebuilding each one from its description when it opens.
namespace QtMenu {

// Fills the Qt menu from the description now and again every time it is about to open.
void attach(QMenu* target, std::shared_ptr<Menu> model);
[[nodiscard]] QMenuBar* menuBar(const std::shared_ptr<Menu>& model, QWidget* parent);
// The key sequence of an item ("command" is Ctrl); empty without a key equivalent.
[[nodiscard]] QKeySequence shortcut(const MenuItem& item);
// The same item's key with Super as "command", as a control session reads it; empty for an item without
// "command" or with "control" (which Super stands for there).
[[nodiscard]] QKeySequence superShortcut(const MenuItem& item);
// Qt reads '&' as a mnemonic marker; menu titles are shown as they are.
[[nodiscard]] QString plainTitle(const std::string& title);

} // namespace QtMenu

// Runs the items of a menu that have key equivalents when their keys are pressed in any window of the program,
// "command" as Ctrl or as Super. (A control window takes the keys first: Ctrl goes to the remote device there.)
class QtMenuShortcuts final : public QObject {
public:
    explicit QtMenuShortcuts(std::shared_ptr<Menu> model, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::shared_ptr<Menu> model_;
};
