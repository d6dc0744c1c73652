#include "Module/Home/View/BottomCloseButton.h"

#include "Resources/AssetImage.h"
#include "Ruvane/MacButton.h"

Ruvane::MacButton* makeBottomCloseButton(QWidget* parent) {
    using State = Ruvane::MacButton::State;
    auto* button = new Ruvane::MacButton(parent);
    button->setImage(assetImage("common_close_bottom_icon_normal"), State::normal, Ruvane::ImagePosition::imageOnly);
    button->setImage(assetImage("common_close_bottom_icon_hover"), State::hover, Ruvane::ImagePosition::imageOnly);
    button->setImage(assetImage("common_close_bottom_icon_select"), State::active, Ruvane::ImagePosition::imageOnly);
    return button;
}
