#pragma once

#include "Platform/Menu.h"

#include <functional>
#include <memory>
#include <string>

// The program's item in the system's status area (the tray on Linux): an image and a menu.
class StatusItem {
public:
    virtual ~StatusItem() = default;

    // True while the item stands in the desktop's status area; false while the desktop has none, when the item
    // shows nowhere. The item takes its place whenever a status area appears, also one that comes after it.
    [[nodiscard]] virtual bool isAvailable() const = 0;
    // Called on the main thread after isAvailable() changed: a status area came, or the one holding the item went
    // (a panel that crashed or restarts).
    virtual void setAvailabilityChanged(std::function<void()> changed) = 0;
    // An image of the asset catalogue; a template image is tinted by the system to suit the status area.
    virtual void setImage(const std::string& assetName, bool isTemplate) = 0;
    virtual void setMenu(std::shared_ptr<Menu> menu) = 0;
    [[nodiscard]] virtual std::shared_ptr<Menu> menu() const = 0;
};
