#pragma once

#include "Platform/Menu.h"

#include <memory>
#include <string>

// The program's item in the system's status area (the tray on Linux): an image and a menu.
class StatusItem {
public:
    virtual ~StatusItem() = default;

    // False when the desktop has no status area; the item then shows nowhere.
    [[nodiscard]] virtual bool isAvailable() const = 0;
    // An image of the asset catalogue; a template image is tinted by the system to suit the status area.
    virtual void setImage(const std::string& assetName, bool isTemplate) = 0;
    virtual void setMenu(std::shared_ptr<Menu> menu) = 0;
    [[nodiscard]] virtual std::shared_ptr<Menu> menu() const = 0;
};
