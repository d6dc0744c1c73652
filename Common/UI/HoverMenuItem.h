#pragma once

#include "Ruvane/View.h"

#include <QPixmap>
#include <QWidgetAction>
#include <optional>

namespace Ruvane {
class ImageView;
}

// A menu item view whose image changes while the pointer is over it.
class HoverMenuItemView : public Ruvane::View {
public:
    HoverMenuItemView(std::optional<QPixmap> normalImage, std::optional<QPixmap> hoverImage);

    std::optional<QPixmap> normalImage;
    std::optional<QPixmap> hoverImage;
    [[nodiscard]] Ruvane::ImageView* imageView() const { return imageView_; }
    void layoutSubviews() override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Ruvane::ImageView* imageView_;
};

// A menu item shown through a HoverMenuItemView.
class HoverMenuItem : public QWidgetAction {
public:
    HoverMenuItem(HoverMenuItemView* view, QObject* parent = nullptr);
};
