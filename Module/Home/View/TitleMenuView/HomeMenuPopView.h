#pragma once

#include <QMenu>
#include <memory>

class NavigationTitleBarDelegate;

// The pull-down of the title bar's menu button: remote help, device management, help with its submenu, settings
// and about. A chosen item is told apart by its title and handed to the tab page.
class HomeMenuPopView final : public QMenu {
public:
    explicit HomeMenuPopView(const QString& title, QWidget* parent = nullptr);

    std::weak_ptr<NavigationTitleBarDelegate> actionDelegate;

    void clickItem(const QAction& item);

private:
    QAction* addItem(QMenu& menu, const std::string& title, const char* image);
};
