#include "Module/Login/National/View/RegionSelect/RegionSearchTextField.h"

#include "Extension/AppFont.h"
#include "Module/Login/National/View/RegionSelect/RegionSearchTextFieldCell.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/ImageView.h"

#include <QPointer>

RegionSearchTextField::RegionSearchTextField(QWidget* parent)
    : LoginTextField(parent, std::make_unique<RegionSearchTextFieldCell>()) {
    setFont(appFont(14));
    searchImage_ = new Ruvane::ImageView(assetImage("icon_search_normal"), this);
    setLook(Colors::color_login_input_text.color(), Colors::color_region_select_search_bg_normal.color(),
            "icon_search_normal");
    QPointer<RegionSearchTextField> self(this);
    onFocusChange = [self](bool focused) {
        if (!self)
            return;
        if (focused)
            self->setLook(Colors::color_region_select_search_nomal_text.color(),
                          Colors::color_region_select_search_bg_hight.color(), "icon_search_active");
        else
            self->setLook(Colors::color_region_select_search_holder_text.color(),
                          Colors::color_region_select_search_bg_normal.color(), "icon_search_normal");
    };
}

void RegionSearchTextField::setLook(const QColor& text, const QColor& background, const char* icon) {
    QPalette p = palette();
    p.setColor(QPalette::Text, text);
    setPalette(p);
    // The rounded ground and the thin border are drawn by the style sheet; the field itself stays clear.
    setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 0.5px solid %2; border-radius: 4px; }")
                      .arg(background.name(QColor::HexArgb),
                           Colors::color_region_select_search_border.color().name(QColor::HexArgb)));
    searchImage_->setImage(assetImage(icon));
}

void RegionSearchTextField::resizeEvent(QResizeEvent* event) {
    LoginTextField::resizeEvent(event);
    searchImage_->setGeometry(12, 9, 18, std::max(0, height() - 18));
}

void RegionSearchTextField::textDidEndEditing() {
    LoginTextField::textDidEndEditing();
    // A search left in the field reads in the placeholder colour until the field is focused again.
    QPalette p = palette();
    p.setColor(QPalette::Text, Colors::color_region_select_search_holder_text.color());
    setPalette(p);
}
