/*
 * Lays out a game-mode switch with its title, a line of tips and a speed bar, and reports clicks
 * on the switch to the delegate. sizeHint and layoutSubviews work from the same insets and gaps,
 * so a change to one needs the same change in the other. A click does not change the switch here:
 * its toggle is undone and the delegate gets the button to set.
 */
#include "Module/FloatingBall/View/TopMenu/GameModeSettingView.h"

#include "Extension/AppFont.h"
#include "Module/FloatingBall/View/TopMenu/ControlBar.h"
#include "Module/FloatingBall/View/TopMenu/ControlTopMenuDelegate.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/LocalizedTable.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

QLabel* label(QWidget* parent, const char* key, int size, const char* colour) {
    auto* made = new QLabel(QString::fromStdString(LocalizedTable::text(key)), parent);
    // Keeps any markup-like characters in a localized text literal.
    made->setTextFormat(Qt::PlainText);
    made->setFont(appFont(size));
    QPalette palette = made->palette();
    palette.setColor(QPalette::WindowText, ColorAsset::named(colour).color());
    made->setPalette(palette);
    return made;
}

// The speed bar's track inset, its 170 points and the value beside it.
constexpr int kBarWidth = 5 + 170 + 10 + 30;

} // namespace

GameModeSettingView::GameModeSettingView(QWidget* parent)
    : BaseView(parent), titleLabel_(label(this, "Control.Menu.GameMode.title", 14, "N000")),
      tipsLabel_(label(this, "Control.Menu.GameMode.menuTips", 12, "N300")),
      speedLabel_(label(this, "Control.Menu.GameMode.speed", 14, "N000")),
      gameModeControlButton_(new QPushButton(this)), controlBarView_(new ControlBar(1, 10, 5, 170, this)) {
    setWantsLayer(true);
    setCornerRadius(6);
    setLayerBackgroundColor(Colors::B200.color());
    gameModeControlButton_->setCheckable(true);
    const QPixmap off = assetImage("setting_icon_autoStart_normal");
    QIcon icon;
    icon.addPixmap(off, QIcon::Normal, QIcon::Off);
    icon.addPixmap(assetImage("setting_icon_autotStart_selected"), QIcon::Normal, QIcon::On);
    gameModeControlButton_->setIcon(icon);
    // Only the image: no face, frame or padding of the style's around it.
    const QSize imageSize = off.deviceIndependentSize().toSize();
    // The size comes from the off image, so the on image is drawn within the same bounds.
    gameModeControlButton_->setIconSize(imageSize);
    gameModeControlButton_->setFixedSize(imageSize);
    gameModeControlButton_->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0; margin: 0; background: transparent; }"));
    // The delegate turns the switch; a click only reports.
    QObject::connect(gameModeControlButton_, &QPushButton::clicked, this, [this] {
        gameModeControlButton_->setChecked(!gameModeControlButton_->isChecked());
        clickButton();
    });
    // Comes last because sizeHint needs the labels and the switch's final size.
    resize(sizeHint());
}

// Adds the rows and gaps from top to bottom. With label heights of 17, 14 and 17, top is 108, and
// the bar's 18 and the lower inset of 20 give a height of 146. The width is that of the widest
// row, and at least 15 + 215 = 230.
QSize GameModeSettingView::sizeHint() const {
    const int top = 20 + titleLabel_->sizeHint().height() + 10 + tipsLabel_->sizeHint().height() + 20 +
                    speedLabel_->sizeHint().height() + 10;
    const int width = std::max({20 + titleLabel_->sizeHint().width() + 20 + gameModeControlButton_->width() + 20,
                                20 + tipsLabel_->sizeHint().width() + 20, 15 + kBarWidth});
    return {width, top + 18 + 20};
}

void GameModeSettingView::layoutSubviews() {
    const QSize title = titleLabel_->sizeHint();
    titleLabel_->setGeometry(20, 20, title.width(), title.height());
    const QSize button = gameModeControlButton_->size();
    gameModeControlButton_->move(width() - 20 - button.width(), 20 + (title.height() - button.height()) / 2);
    const QSize tips = tipsLabel_->sizeHint();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 before each gap. A title
    // 17 high at 20 ends at 36, so the tips start at 47.
    tipsLabel_->setGeometry(20, titleLabel_->geometry().bottom() + 1 + 10, std::max(0, width() - 40), tips.height());
    const QSize speed = speedLabel_->sizeHint();
    speedLabel_->setGeometry(20, tipsLabel_->geometry().bottom() + 1 + 20, speed.width(), speed.height());
    controlBarView_->setGeometry(15, speedLabel_->geometry().bottom() + 1 + 10, std::max(0, width() - 15), 18);
}

void GameModeSettingView::clickButton() {
    if (delegate)
        delegate->clickGameMode(gameModeControlButton_);
}
