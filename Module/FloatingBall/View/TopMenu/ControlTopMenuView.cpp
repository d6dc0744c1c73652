#include "Module/FloatingBall/View/TopMenu/ControlTopMenuView.h"

#include "Extension/AppFont.h"
#include "Module/FloatingBall/View/TopMenu/ControlTopMenuDelegate.h"
#include "Module/FloatingBall/View/TopMenu/ScreenSwitchView.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/LocalizedTable.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct Item {
    const char* icon;
    const char* title;
};
constexpr Item kItemTable[ControlTopMenuView::kItems] = {
    {"control_icon_windowSetting", "Control.Menu.windowSetting"},
    {"control_icon_quality", "Control.Menu.quality"},
    {"control_icon_frameLimit", "Control.Menu.frameLimit"},
    {"control_icon_resolution", "Control.Menu.resolution"},
    {"control_icon_gameCusor", "Control.Menu.gameCursor"},
    {"control_icon_more", "Control.Menu.more"},
};

QPushButton* makeItemButton(QWidget* parent, const char* icon, const std::string& title) {
    auto* button = new QPushButton(QIcon(assetImage(icon)), QString::fromStdString(title), parent);
    button->setCheckable(true);
    button->setFlat(true);
    button->setFont(appFont(12));
    button->setFixedWidth(60);
    return button;
}

} // namespace

ControlTopMenuView::ControlTopMenuView(QWidget* parent)
    : BaseView(parent), fullScreenButton_(nullptr), foldButton_(nullptr), switchScreen_(new ScreenSwitchView()) {
    // Prepared for the screen switch, which the bar does not place itself.
    switchScreen_->setParent(this);
    switchScreen_->hide();
    switchScreen_->action = [this](ScreenSwitchView*) {
        if (delegate)
            delegate->clickSwitchScreen();
    };
    auto* container = new BaseView(this);
    container->setLayerBackgroundColor(ColorAsset("B200").color());
    container->setCornerRadius(12);
    auto* row = new QHBoxLayout(container);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < kItems; ++i) {
        auto* button = makeItemButton(container, kItemTable[i].icon, LocalizedTable::text(kItemTable[i].title));
        // The selection is the bar's to set.
        QObject::connect(button, &QPushButton::clicked, this, [this, button] {
            button->setChecked(!button->isChecked());
            clickButton(button);
        });
        items_[size_t(i)] = button;
        row->addWidget(button);
    }
    fullScreenButton_ =
        makeItemButton(container, "control_icon_fullScreen", LocalizedTable::text("Control.Menu.fullScreen"));
    QObject::connect(fullScreenButton_, &QPushButton::clicked, this, [this] {
        fullScreenButton_->setChecked(!fullScreenButton_->isChecked());
        clickFullScreen();
    });
    row->addWidget(fullScreenButton_);
    container->setFixedSize(672, 60);
    foldButton_ = new QPushButton(QIcon(assetImage("control_icon_fold")), QString(), this);
    foldButton_->setFlat(true);
    foldButton_->setFixedSize(56, 16);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(container);
    column->addWidget(foldButton_, 0, Qt::AlignHCenter);
}

void ControlTopMenuView::clickButton(QPushButton* sender) {
    const bool wasSelected = sender && sender->isChecked();
    for (QPushButton* item : items_)
        item->setChecked(false);
    if (!sender)
        return;
    sender->setChecked(!wasSelected);
    for (int i = 0; i < kItems; ++i)
        if (items_[size_t(i)] == sender) {
            if (delegate)
                delegate->clickTopMenu(i, sender);
            return;
        }
}

void ControlTopMenuView::clickFullScreen() {
    fullScreenButton_->setChecked(!fullScreenButton_->isChecked());
    fullScreenButton_->setText(QString::fromStdString(LocalizedTable::text(
        fullScreenButton_->isChecked() ? "Control.Menu.exitFullScreen" : "Control.Menu.fullScreen")));
    if (toggleFullScreen)
        toggleFullScreen();
}
