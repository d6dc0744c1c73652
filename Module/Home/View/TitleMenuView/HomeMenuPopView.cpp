#include "Module/Home/View/TitleMenuView/HomeMenuPopView.h"

#include "Common/Common/AppInfo.h"
#include "Module/Home/ViewController/NavigationTitleBarDelegate.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"

#include <QPointer>

HomeMenuPopView::HomeMenuPopView(const QString& title, QWidget* parent) : QMenu(title, parent) {
    addItem(*this, Localizable::Setting::Menu::remoteHelp(), "nav_menu_icon_remote_help");
    addSeparator();
    addItem(*this, Localizable::Setting::Menu::deviceManage(), "nav_menu_icon_device_manage_b");
    if (!AppInfo::isOversea()) {
        // The help item only opens its submenu.
        auto* help = new QMenu(this);
        help->setTitle(QString::fromStdString(Localizable::Setting::Menu::help()));
        help->setIcon(QIcon(assetImage("nav_menu_icon_FAQ_b")));
        addItem(*help, Localizable::Setting::Menu::feedback(), nullptr);
        addItem(*help, Localizable::Setting::Menu::Online::Customer::service(), nullptr);
        addItem(*help, Localizable::Setting::Menu::downLoadMobile(), nullptr);
        addMenu(help);
    }
    addItem(*this, Localizable::Setting::Menu::setting(), "nav_menu_icon_setting_b");
    addItem(*this, Localizable::Setting::Menu::about(), "nav_menu_icon_about_b");
}

QAction* HomeMenuPopView::addItem(QMenu& menu, const std::string& title, const char* image) {
    QAction* item = menu.addAction(QString::fromStdString(title).replace('&', "&&"));
    if (image)
        item->setIcon(QIcon(assetImage(image)));
    const QPointer<QAction> weakItem = item;
    connect(item, &QAction::triggered, this, [this, weakItem] {
        if (weakItem)
            clickItem(*weakItem);
    });
    return item;
}

void HomeMenuPopView::clickItem(const QAction& item) {
    const auto target = actionDelegate.lock();
    if (!target)
        return;
    const std::string title = QString(item.text()).replace("&&", "&").toStdString();
    using Operation = void (NavigationTitleBarDelegate::*)();
    const std::pair<std::string, Operation> table[] = {
        {Localizable::Setting::Menu::setting(), &NavigationTitleBarDelegate::showSetting},
        {Localizable::Setting::Menu::deviceManage(), &NavigationTitleBarDelegate::showDeviceManage},
        {Localizable::Setting::Menu::fAQ(), &NavigationTitleBarDelegate::showFAQ},
        {Localizable::Setting::Menu::downLoadMobile(), &NavigationTitleBarDelegate::showDownloadMobile},
        {Localizable::Setting::Menu::Online::Customer::service(), &NavigationTitleBarDelegate::showCustomerService},
        {Localizable::Setting::Menu::feedback(), &NavigationTitleBarDelegate::showFeedback},
        {Localizable::Setting::Menu::about(), &NavigationTitleBarDelegate::showAbout},
        {Localizable::Setting::Menu::remoteHelp(), &NavigationTitleBarDelegate::showRemoteHelp},
    };
    for (const auto& [text, operation] : table) {
        if (text == title) {
            ((*target).*operation)();
            return;
        }
    }
}
