#pragma once

#include "Common/Storage/Network/Response/DeviceLocalStatus.h"
#include "Module/NowDevice/ViewModel/NowDeviceMenuDelegate.h"

#include <QMenu>
#include <memory>
#include <optional>

class QAction;

// The More menu of the device card: restart, rename, remove and, for an offline device that cannot be woken over
// the network, the power-on guide. It shows the items the device's state allows and hands the choice to the page.
class NowDeviceMoreMenu final : public QMenu {
public:
    explicit NowDeviceMoreMenu(const QString& title = QString(), QWidget* parent = nullptr);

    std::weak_ptr<NowDeviceMenuDelegate> actionDelegate;
    DeviceLocalStatus deviceStatus = DeviceLocalStatus::online;
    bool canWakeOnLan = true;
    bool canDelete = false;
    std::optional<long> popupTag;

    void updateStatusItems();
    void updateDeleteItem();
    void clickItem(QAction* item);

    [[nodiscard]] QAction* wakeOnLanItem() const { return wakeOnLanItem_; }
    [[nodiscard]] QAction* restartItem() const { return restartItem_; }
    [[nodiscard]] QAction* renameItem() const { return renameItem_; }
    [[nodiscard]] QAction* removeItem() const { return removeItem_; }

private:
    QAction* item(const std::string& title, const QString& image, const QString& activeImage);

    QAction* wakeOnLanItem_;
    QAction* restartItem_;
    QAction* renameItem_;
    QAction* removeItem_;
};
