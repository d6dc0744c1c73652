#pragma once

#include "Platform/StatusItem.h"

#include <QIcon>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QMenu;
class QSystemTrayIcon;
class QTimer;

// The status item in the desktop's tray. Its menu is rebuilt from the description each time it opens. Without a
// tray it keeps its image and menu and shows nothing until a tray appears; then it docks there.
class QtStatusItem final : public StatusItem {
public:
    using ImageLoader = std::function<QIcon(const std::string& assetName)>;

    explicit QtStatusItem(ImageLoader loader);
    ~QtStatusItem() override;

    bool isAvailable() const override;
    void setAvailabilityChanged(std::function<void()> changed) override;
    void setImage(const std::string& assetName, bool isTemplate) override;
    void setMenu(std::shared_ptr<Menu> menu) override;
    std::shared_ptr<Menu> menu() const override { return menu_; }

    // A click on the icon itself (not the menu).
    std::function<void()> onActivated;

private:
    struct PendingImage {
        std::string assetName;
        bool isTemplate = false;
    };

    void applyImage();
    void checkAvailability();

    ImageLoader loader_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    std::unique_ptr<QMenu> qmenu_;
    std::shared_ptr<Menu> menu_;
    std::optional<PendingImage> pendingImage_;
    std::function<void()> availabilityChanged_;
    std::unique_ptr<QTimer> trayWatch_;
    bool wasAvailable_ = false;
};
