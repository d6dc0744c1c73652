/*
 * Builds a menu from one fixed table of titles and actions and turns a click back into its action.
 * The click handler looks the item's text up in the same table, so a title has to match exactly
 * for an action to go out. Showing and hiding are passed on through callbacks that the owner sets.
 */
#include "Module/HomeDevice/View/HomeDeviceOptionView.h"

#include "Resources/Localizable.h"

#include <array>
#include <cstdio>
#include <utility>

namespace {

std::array<std::pair<QString, HomeDeviceUserAction>, 4> items() {
    return {
        {{QString::fromStdString(Localizable::Home::Device::Menu::refresh()), HomeDeviceUserAction::refresh},
         {QString::fromStdString(Localizable::Home::Device::Menu::restart()), HomeDeviceUserAction::restartDevice},
         {QString::fromStdString(Localizable::ComputerDetails::title()), HomeDeviceUserAction::deviceDetail},
         {QString::fromStdString(Localizable::Home::Computer::editDeviceName()), HomeDeviceUserAction::deviceEdit}}};
}

} // namespace

HomeDeviceOptionView::HomeDeviceOptionView(const QString& title, QWidget* parent) : QMenu(title, parent) {
    for (const auto& [text, action] : items()) {
        QAction* item = addAction(text);
        connect(item, &QAction::triggered, this, [this, item] { clickItem(item); });
    }
    // Both callbacks are read when the signal fires, so they can be set after construction; an
    // unset one is skipped.
    connect(this, &QMenu::aboutToShow, this, [this] {
        if (appearCallBack)
            appearCallBack();
    });
    connect(this, &QMenu::aboutToHide, this, [this] {
        if (disappearCallBack)
            disappearCallBack();
    });
}

std::optional<HomeDeviceUserAction> HomeDeviceOptionView::actionForTitle(const QString& title) {
    for (const auto& [text, action] : items()) {
        if (text == title)
            return action;
    }
    return std::nullopt;
}

void HomeDeviceOptionView::clickItem(QAction* item) {
    std::printf("Menu item %s clicked\n", item->text().toUtf8().constData());
    // An unknown title or an unset delegate sends nothing.
    if (auto action = actionForTitle(item->text()); action && actionDelegate)
        actionDelegate(*action);
}
