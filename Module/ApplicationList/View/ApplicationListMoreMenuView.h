#pragma once

#include <QMenu>
#include <QSizeF>
#include <vector>

class ApplicationItemModel;
class ApplicationListProtocol;

// The pop-up menu of an application row: one item that pins or unpins the row's application. The item's data is
// the raw value of its ApplicationListMenuAction.
class ApplicationListMoreMenuView final : public QMenu {
public:
    static constexpr double kMinWidth = 100;

    explicit ApplicationListMoreMenuView(const QString& title, QWidget* parent = nullptr);

    // The list that owns this menu.
    ApplicationListProtocol* listDelegate = nullptr;
    double minWidth = kMinWidth;

    // Refills the menu for the application whose row opened it.
    void updateItems(const ApplicationItemModel& application);
    void menuItemClick(QAction* item);
};

// A menu's size for placing it: the widest title in the menu font plus room for the margins, at least 100 wide;
// as high as that title.
[[nodiscard]] QSizeF menuSize(const QMenu& menu);
// The same from the measured titles alone.
[[nodiscard]] QSizeF menuSize(const std::vector<QSizeF>& titleSizes);
