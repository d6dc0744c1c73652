#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Menu;

// Modifier keys of a key equivalent; "command" is the primary shortcut modifier (Ctrl on Linux).
enum MenuModifier : unsigned {
    menuModifierCommand = 1u << 0,
    menuModifierOption = 1u << 1,
    menuModifierShift = 1u << 2,
    menuModifierControl = 1u << 3,
};

// One entry of a menu as the program describes it; the platform draws it. `action` names what the item does, so a
// menu can be checked without drawing it; `perform` does it and is given the item that was chosen.
struct MenuItem {
    std::string title;
    bool isSeparator = false;
    std::string action;
    std::function<void(const MenuItem&)> perform;
    std::string keyEquivalent;
    unsigned modifiers = 0;
    bool checked = false;
    std::shared_ptr<Menu> submenu;
    std::any representedObject;

    [[nodiscard]] static MenuItem separator() {
        MenuItem item;
        item.isSeparator = true;
        return item;
    }
};

enum class MenuRole { none, services, windows };

struct Menu {
    std::string title;
    std::vector<MenuItem> items;
    MenuRole role = MenuRole::none;
    // Runs each time the menu is about to open, before it is drawn.
    std::function<void(Menu&)> needsUpdate;
};

// Runs the first item, in menu order and through the submenus, with this key equivalent and these modifiers; false
// when no item has them.
inline bool performKeyEquivalent(const Menu& menu, const std::string& key, unsigned modifiers) {
    for (const auto& item : menu.items) {
        if (item.submenu && performKeyEquivalent(*item.submenu, key, modifiers))
            return true;
        if (!item.isSeparator && item.perform && item.keyEquivalent == key && item.modifiers == modifiers) {
            // A copy: the item may rebuild the menu it belongs to.
            const MenuItem chosen = item;
            chosen.perform(chosen);
            return true;
        }
    }
    return false;
}
