/*
 * Selects the button for the device's saved frame rate and keeps the recommended badge beside its
 * button. The selection follows updateDeviceIdentify; the badge moves only on a resize, so a new
 * recommendSelect takes effect then.
 */
#include "Module/FloatingBall/View/TopMenu/FrameLimitSettingMenu.h"

#include "Extension/AppFont.h"
#include "Module/ControlDevice/Model/CustomVideoConfigStore.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/LocalizedTable.h"

#include <QLabel>
#include <QPushButton>

FrameLimitSettingMenu::FrameLimitSettingMenu(QStringList titles, bool canScroll, double buttonWidth, QWidget* parent)
    : SecondaryMenuBaseView(std::move(titles), canScroll, buttonWidth, parent), recommendLabel_(new QLabel(this)) {
    recommendLabel_->setText(QString::fromStdString(LocalizedTable::text("Control.Menu.FrameLimit.recommend")));
    recommendLabel_->setFont(appFont(12, QFont::Medium));
    recommendLabel_->setAlignment(Qt::AlignCenter);
    recommendLabel_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 2px; }")
                                       .arg(Colors::B000.color().name(), Colors::color_primary_normal.color().name()));
    recommendLabel_->setFixedSize(32, 17);
}

void FrameLimitSettingMenu::updateDeviceIdentify() {
    SecondaryMenuBaseView::updateDeviceIdentify();
    if (!deviceIdentify)
        return;
    const auto saved = CustomVideoConfigStore::entry(*deviceIdentify);
    if (!saved)
        return;
    // A button's index is the position of its rate in kFps: a saved 165 selects 2. A rate not
    // listed, such as 90, leaves nowSelectedIndex as it was.
    for (size_t i = 0; i < kFps.size(); ++i)
        if (kFps[i] == saved->fps)
            nowSelectedIndex = int(i);
}

void FrameLimitSettingMenu::resizeEvent(QResizeEvent* event) {
    SecondaryMenuBaseView::resizeEvent(event);
    if (recommendSelect < 0 || size_t(recommendSelect) >= buttons().size())
        return;
    const QRect button = buttons()[size_t(recommendSelect)]->geometry();
    // The badge is 32 by 17 and stays 24 from the right edge: a width of 200 puts it at x 144.
    recommendLabel_->move(width() - 24 - 32, button.center().y() - 17 / 2);
    recommendLabel_->raise();
}
