#include "Module/FloatingBall/View/FloatingBallMenuControlBar.h"

#include "Extension/AppFont.h"
#include "Resources/ColorAsset.h"

#include <QLabel>

FloatingBallMenuControlBar::Look FloatingBallMenuControlBar::menuLook() {
    Look look = topMenuLook();
    look.valueFont = appFont(10, QFont::Normal);
    look.valueColor = ColorAsset("color-floating-ball-menu-slider-text").color();
    look.track = ColorAsset("color-floating-ball-menu-slider-bg").color();
    look.trackRadius = 2;
    look.fill = ColorAsset("color-floating-ball-menu-slider-process").color();
    look.fillRadius = 3;
    return look;
}

FloatingBallMenuControlBar::FloatingBallMenuControlBar(int valueMin, int valueMax, int defaultValue, double length,
                                                       QWidget* parent)
    : ControlBar(valueMin, valueMax, defaultValue, length, menuLook(), parent) {
    valueLabel()->setAlignment(Qt::AlignCenter);
}
