/*
 * Restyles the shared ControlBar for this menu: the look is built by a static method, passed to
 * the base constructor, and the value label is then centred.
 */
#include "Module/FloatingBall/View/FloatingBallMenuControlBar.h"

#include "Extension/AppFont.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"

#include <QLabel>

// Starts from topMenuLook(), so a field not set here keeps the top menu's value. Being static, it
// can run before the base part exists.
FloatingBallMenuControlBar::Look FloatingBallMenuControlBar::menuLook() {
    Look look = topMenuLook();
    look.valueFont = appFont(10, QFont::Normal);
    look.valueColor = Colors::color_floating_ball_menu_slider_text.color();
    look.track = Colors::color_floating_ball_menu_slider_bg.color();
    look.trackRadius = 2;
    look.fill = Colors::color_floating_ball_menu_slider_process.color();
    look.fillRadius = 3;
    return look;
}

FloatingBallMenuControlBar::FloatingBallMenuControlBar(int valueMin, int valueMax, int defaultValue, double length,
                                                       QWidget* parent)
    : ControlBar(valueMin, valueMax, defaultValue, length, menuLook(), parent) {
    valueLabel()->setAlignment(Qt::AlignCenter);
}
