#include "Module/Home/View/TitleMenuView/NavigationMenuView.h"

#include "Common/Common/AppInfo.h"
#include "Common/UI/CustomLabel.h"
#include "Module/Home/View/TitleMenuView/NavigationMenuItem.h"
#include "Module/Home/View/TitleMenuView/NavigationSecondMenuView.h"
#include "Module/Home/ViewController/NavigationTitleBarDelegate.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"

#include <QMouseEvent>
#include <QPointer>

namespace {
constexpr int kInset = 4;
constexpr int kRowHeight = 32;
constexpr int kSecondLevelTop = 64;

QSize mainMenuSize() {
    return AppInfo::isOversea() ? QSize(190, 136) : QSize(148, 168);
}
} // namespace

NavigationMenuView::NavigationMenuView(QWidget* parent)
    : BaseView(parent), mainMenuView_(new BaseView(this)), secondMenuView_(new NavigationSecondMenuView(this)),
      topIcon_(new Ruvane::ImageView(assetImage("nav_menu_top_rectangle"), this)),
      stackView_(new BaseView(mainMenuView_)) {
    setupViews();
}

void NavigationMenuView::setupViews() {
    mainMenuView_->setLayerBackgroundColor(Colors::B500.color());
    mainMenuView_->setCornerRadius(8);
    QColor shadow = Colors::color_logout_shadow_color.color();
    shadow.setAlphaF(0.14);
    mainMenuView_->setShadow(Ruvane::Shadow{shadow, QPointF(0, 2), 8});
    secondMenuView_->hide();
    const QPointer<NavigationMenuView> weak = this;
    secondMenuView_->mouseDown = [weak](NavigationMenuActionType action) {
        if (weak)
            weak->handleAction(action);
    };

    struct Row {
        std::string title;
        const char* icon;
        NavigationMenuActionType type;
        bool arrow;
    };
    std::vector<Row> table{
        {Localizable::Setting::Menu::setting(), "nav_menu_icon_setting_b", NavigationMenuActionType::setting, false},
        {Localizable::Setting::Menu::deviceManage(), "nav_menu_icon_device_manage_b",
         NavigationMenuActionType::deviceManage, false},
    };
    if (AppInfo::isOversea()) {
        table.push_back(
            {Localizable::Setting::Menu::fAQ(), "nav_menu_icon_FAQ_b", NavigationMenuActionType::faq, false});
    } else {
        table.push_back({Localizable::Setting::Menu::downLoadMobile(), "nav_menu_icon_downloadMobile_b",
                         NavigationMenuActionType::downloadMobile, false});
        table.push_back({Localizable::Setting::Menu::help(), "nav_menu_icon_FAQ_b",
                         NavigationMenuActionType::helpAndFeedback, true});
    }
    table.push_back(
        {Localizable::Setting::Menu::about(), "nav_menu_icon_about_b", NavigationMenuActionType::about, false});
    for (const Row& row : table)
        rows_.push_back(makeMenuItem(QString::fromStdString(row.title), row.icon, row.type, row.arrow));
    resize(NavigationSecondMenuView::kWidth + mainMenuSize().width(), mainMenuSize().height());
    layoutSubviews();
}

NavigationMenuItem* NavigationMenuView::makeMenuItem(const QString& title, const QString& icon,
                                                     NavigationMenuActionType type, bool showArrow) {
    auto* item = new NavigationMenuItem(stackView_);
    item->viewTag = type;
    item->title()->setStringValue(title);
    item->title()->setTextColor(Colors::color_setting_title.color());
    item->icon()->setImage(assetImage(icon));
    item->arrow()->setVisible(showArrow);
    const QPointer<NavigationMenuView> weak = this;
    item->mouseDown = [weak](NavigationMenuActionType action) {
        if (weak)
            weak->handleAction(action);
    };
    item->mouseEnter = [weak](NavigationMenuActionType action) {
        if (weak)
            weak->itemMouseEntered(action);
    };
    item->mouseExit = [weak](NavigationMenuActionType) {
        if (weak)
            weak->itemMouseExited();
    };
    return item;
}

void NavigationMenuView::layoutSubviews() {
    const QSize main = mainMenuSize();
    mainMenuView_->setGeometry(width() - main.width(), 0, main.width(), main.height());
    stackView_->setGeometry(kInset, kInset, main.width() - 2 * kInset, main.height() - 2 * kInset);
    int y = 0;
    for (NavigationMenuItem* row : rows_) {
        row->setGeometry(0, y, main.width() - 2 * kInset, kRowHeight);
        y += kRowHeight;
    }
    secondMenuView_->setGeometry(0, kSecondLevelTop, NavigationSecondMenuView::kWidth,
                                 NavigationSecondMenuView::kHeight);
    const QSize icon = topIcon_->sizeHint();
    topIcon_->setGeometry(width() - 12 - icon.width(), -4, icon.width(), icon.height());
    topIcon_->raise();
}

NavigationMenuItem* NavigationMenuView::row(NavigationMenuActionType type) const {
    for (NavigationMenuItem* row : rows_)
        if (row->viewTag == type)
            return row;
    return nullptr;
}

void NavigationMenuView::handleAction(NavigationMenuActionType action) {
    const auto target = delegate.lock();
    if (!target)
        return;
    switch (action) {
    case NavigationMenuActionType::setting:
        target->showSetting();
        break;
    case NavigationMenuActionType::deviceManage:
        target->showDeviceManage();
        break;
    case NavigationMenuActionType::downloadMobile:
        target->showDownloadMobile();
        break;
    case NavigationMenuActionType::about:
        target->showAbout();
        break;
    case NavigationMenuActionType::customerService:
        target->showCustomerService();
        break;
    case NavigationMenuActionType::faq:
        target->showFAQ();
        break;
    case NavigationMenuActionType::feedback:
        target->showFeedback();
        break;
    case NavigationMenuActionType::unknown:
    case NavigationMenuActionType::helpAndFeedback:
        break;
    }
}

void NavigationMenuView::itemMouseEntered(NavigationMenuActionType action) {
    if (AppInfo::isOversea())
        return;
    if (action == NavigationMenuActionType::helpAndFeedback) {
        secondMenuView_->show();
        secondMenuView_->raise();
        secondMenuView_->reload();
        return;
    }
    secondMenuView_->hide();
    if (auto* help = row(NavigationMenuActionType::helpAndFeedback))
        help->setLayerBackgroundColor(Colors::B500.color());
}

void NavigationMenuView::itemMouseExited() {
    if (AppInfo::isOversea())
        return;
    // The help row stays lit while the pointer travels from it into the second level.
    if (auto* help = row(NavigationMenuActionType::helpAndFeedback))
        help->setLayerBackgroundColor(!secondMenuView_->isHidden() ? Colors::color_home_device_popup_bg_hover.color()
                                                                   : Colors::B500.color());
}

void NavigationMenuView::mousePressEvent(QMouseEvent* event) {
    BaseView::mousePressEvent(event);
    event->accept();
    if (auto target = delegate.lock())
        target->dismissNavigationMenu();
}
