/*
 * Fills a one-item menu to match a row's pin state and turns a click on that item into a call on
 * the list. The action travels as a number in the item's data: updateItems writes it and
 * menuItemClick reads it back. The menuSize functions work out the menu's extent from its titles.
 */
#include "Module/ApplicationList/View/ApplicationListMoreMenuView.h"

#include "Common/Storage/Network/Response/ApplicationItemModel.h"
#include "Common/Storage/Network/Response/ApplicationListMenuAction.h"
#include "Module/ApplicationList/View/ApplicationListProtocol.h"
#include "Resources/Localizable.h"

#include <QAction>
#include <QFontMetricsF>
#include <algorithm>

namespace {

// Room for the menu's own margins around the widest title.
constexpr double kTitlePadding = 28;

} // namespace

ApplicationListMoreMenuView::ApplicationListMoreMenuView(const QString& title, QWidget* parent) : QMenu(title, parent) {
    minWidth = kMinWidth;
    setMinimumWidth(int(minWidth));
    QObject::connect(this, &QMenu::triggered, this, [this](QAction* item) { menuItemClick(item); });
}

void ApplicationListMoreMenuView::updateItems(const ApplicationItemModel& application) {
    // The item of the row that used the menu before has to go first, or the menu would grow with
    // each opening.
    clear();
    const bool pinned = application.pinedAt.has_value();
    const auto action = pinned ? ApplicationListMenuAction::unpin : ApplicationListMenuAction::pin;
    const std::string title =
        pinned ? Localizable::Application::cancelPinned() : Localizable::Application::settingPinned();
    QAction* item = addAction(QString::fromStdString(title));
    item->setData(QVariant::fromValue(static_cast<qint64>(action)));
    item->setEnabled(true);
}

void ApplicationListMoreMenuView::menuItemClick(QAction* item) {
    if (!item)
        return;
    bool isNumber = false;
    const qint64 tag = item->data().toLongLong(&isNumber);
    // Data that does not convert to a number yields no action, and the click is dropped.
    const auto action = isNumber ? applicationListMenuAction(tag) : std::nullopt;
    if (action && listDelegate)
        listDelegate->clickMenuAction(*action);
}

QSizeF menuSize(const std::vector<QSizeF>& titleSizes) {
    QSizeF widest(0, 0);
    for (const QSizeF& size : titleSizes) {
        if (size.width() > widest.width())
            widest = size;
    }
    if (titleSizes.empty())
        return {ApplicationListMoreMenuView::kMinWidth, 0};
    // Titles 60 and 90 wide give 90 + 28 = 118; a single title 50 wide gives 78, which is raised
    // to 100.
    return {std::max(widest.width() + kTitlePadding, ApplicationListMoreMenuView::kMinWidth), widest.height()};
}

QSizeF menuSize(const QMenu& menu) {
    const QFontMetricsF metrics(menu.font());
    std::vector<QSizeF> sizes;
    for (const QAction* item : menu.actions())
        sizes.push_back(metrics.size(Qt::TextSingleLine, item->text()));
    return menuSize(sizes);
}
