#include "Module/Home/View/TitleMenuView/NavigationMenuItem.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/ImageView.h"

#include <QMouseEvent>

NavigationMenuItem::NavigationMenuItem(QWidget* parent)
    : BaseView(parent), icon_(new Ruvane::ImageView(this)),
      arrow_(new Ruvane::ImageView(assetImage("nav_menu_icon_arrow"), this)), title_(new CustomLabel(this)) {
    setCornerRadius(4);
    title_->setTextFont(appFont(13));
    title_->setTextColor(Colors::color_setting_title.color());
    title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title_->setMaximumNumberOfLines(1);
    title_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    // The row reports presses itself; its subviews stay out of the way.
    for (QWidget* child : {static_cast<QWidget*>(icon_), static_cast<QWidget*>(arrow_), static_cast<QWidget*>(title_)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NavigationMenuItem::layoutSubviews() {
    const int h = height();
    icon_->setGeometry(12, (h - 16) / 2, 16, 16);
    arrow_->setGeometry(width() - 16, (h - 16) / 2, 16, 16);
    const int left = icon_->geometry().right() + 1 + 12;
    const int titleHeight = std::min(h, title_->sizeHint().height());
    title_->setGeometry(left, (h - titleHeight) / 2, std::max(0, width() - 4 - left), titleHeight);
}

void NavigationMenuItem::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    setLayerBackgroundColor(Colors::color_setting_bg_hover.color());
    if (mouseEnter)
        mouseEnter(viewTag);
}

void NavigationMenuItem::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    setLayerBackgroundColor(Colors::B500.color());
    if (mouseExit)
        mouseExit(viewTag);
}

void NavigationMenuItem::mousePressEvent(QMouseEvent* event) {
    setLayerBackgroundColor(Colors::color_home_device_popup_bg_click.color());
    event->accept();
    if (mouseDown)
        mouseDown(viewTag);
}

void NavigationMenuItem::mouseReleaseEvent(QMouseEvent* event) {
    const bool inside = rect().contains(event->position().toPoint());
    setLayerBackgroundColor(inside ? Colors::color_home_device_popup_bg_hover.color() : Colors::B500.color());
    event->accept();
}
