#include "Common/UI/HoverMenuItem.h"

#include "Ruvane/ImageView.h"

HoverMenuItemView::HoverMenuItemView(std::optional<QPixmap> normal, std::optional<QPixmap> hover)
    : Ruvane::View(nullptr), normalImage(std::move(normal)), hoverImage(std::move(hover)),
      imageView_(new Ruvane::ImageView(this)) {
    imageView_->setImage(normalImage.value_or(QPixmap()));
    if (normalImage)
        resize(imageView_->sizeHint());
}

void HoverMenuItemView::layoutSubviews() {
    imageView_->setGeometry(rect());
}

void HoverMenuItemView::enterEvent(QEnterEvent* event) {
    Ruvane::View::enterEvent(event);
    imageView_->setImage(hoverImage.value_or(QPixmap()));
}

void HoverMenuItemView::leaveEvent(QEvent* event) {
    Ruvane::View::leaveEvent(event);
    imageView_->setImage(normalImage.value_or(QPixmap()));
}

HoverMenuItem::HoverMenuItem(HoverMenuItemView* view, QObject* parent) : QWidgetAction(parent) {
    setDefaultWidget(view);
}
