#pragma once

#include "Module/HomeDevice/ViewModel/HomeDeviceUserAction.h"

#include <QMenu>
#include <functional>

// The more menu of the information panel: refresh, restart, details and rename. A chosen item sends its action.
class HomeDeviceOptionView final : public QMenu {
public:
    explicit HomeDeviceOptionView(const QString& title, QWidget* parent = nullptr);

    std::function<void(HomeDeviceUserAction)> actionDelegate;
    std::function<void()> appearCallBack;
    std::function<void()> disappearCallBack;

    // The action of an item's title; the first match in menu order, nothing for another title.
    [[nodiscard]] static std::optional<HomeDeviceUserAction> actionForTitle(const QString& title);
    void clickItem(QAction* item);
};
