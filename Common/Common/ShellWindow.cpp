#include "Common/Common/ShellWindow.h"

#include <array>
#include <string_view>

bool isSystemWindow(const ShellWindow& window) {
    static constexpr std::array<std::string_view, 4> kSystemClasses = {"NSStatusBarWindow", "NSMenuWindow", "NSPopover",
                                                                       "NSToolTip"};
    const std::string name = window.className();
    for (auto systemClass : kSystemClasses) {
        if (name.find(systemClass) != std::string::npos)
            return true;
    }
    return name.find("NSPanel") != std::string::npos && window.level() == ShellWindow::kFloatingLevel;
}
