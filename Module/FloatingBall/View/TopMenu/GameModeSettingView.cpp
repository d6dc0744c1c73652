#include "Module/FloatingBall/View/TopMenu/GameModeSettingView.h"

#include "Extension/AppFont.h"
#include "Module/FloatingBall/View/TopMenu/ControlBar.h"
#include "Module/FloatingBall/View/TopMenu/ControlTopMenuDelegate.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/LocalizedTable.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QLabel* label(QWidget* parent, const char* key, int size, const char* colour) {
    auto* made = new QLabel(QString::fromStdString(LocalizedTable::text(key)), parent);
    made->setTextFormat(Qt::PlainText);
    made->setFont(appFont(size));
    QPalette palette = made->palette();
    palette.setColor(QPalette::WindowText, ColorAsset::named(colour).color());
    made->setPalette(palette);
    return made;
}

} // namespace

GameModeSettingView::GameModeSettingView(QWidget* parent)
    : BaseView(parent), gameModeControlButton_(new QPushButton(this)),
      controlBarView_(new ControlBar(1, 10, 5, 170, this)) {
    setWantsLayer(true);
    setCornerRadius(6);
    setLayerBackgroundColor(Colors::B200.color());
    gameModeControlButton_->setCheckable(true);
    gameModeControlButton_->setFlat(true);
    QIcon icon;
    icon.addPixmap(assetImage("setting_icon_autoStart_normal"), QIcon::Normal, QIcon::Off);
    icon.addPixmap(assetImage("setting_icon_autotStart_selected"), QIcon::Normal, QIcon::On);
    gameModeControlButton_->setIcon(icon);
    // The delegate turns the switch; a click only reports.
    QObject::connect(gameModeControlButton_, &QPushButton::clicked, this, [this] {
        gameModeControlButton_->setChecked(!gameModeControlButton_->isChecked());
        clickButton();
    });
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 20, 0, 20);
    grid->addWidget(label(this, "Control.Menu.GameMode.title", 14, "N000"), 0, 0);
    grid->addWidget(gameModeControlButton_, 0, 1, Qt::AlignRight);
    grid->addWidget(label(this, "Control.Menu.GameMode.menuTips", 12, "N300"), 1, 0, 1, 2);
    grid->addWidget(label(this, "Control.Menu.GameMode.speed", 14, "N000"), 2, 0, 1, 2);
    grid->addWidget(controlBarView_, 3, 0, 1, 2);
}

void GameModeSettingView::clickButton() {
    if (delegate)
        delegate->clickGameMode(gameModeControlButton_);
}
