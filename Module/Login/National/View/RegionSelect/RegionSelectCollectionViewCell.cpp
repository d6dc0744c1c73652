#include "Module/Login/National/View/RegionSelect/RegionSelectCollectionViewCell.h"

#include "Common/UI/BaseView.h"
#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Resources/ColorAssets.h"

#include <QMouseEvent>

namespace {

CustomLabel* rowLabel(QWidget* parent, Qt::Alignment alignment) {
    auto* label = new CustomLabel(parent);
    label->setTextFont(appFont(14));
    label->setTextColor(Colors::color_region_select_search_nomal_text.color());
    label->setAlignment(alignment);
    return label;
}

// The text in the row's colour with the first occurrence of the search text in the highlight colour.
Ruvane::AttributedString highlighted(const QString& text, const QString& search) {
    Ruvane::TextAttributes base;
    base.font = appFont(14);
    base.foregroundColor = Colors::color_region_select_search_nomal_text.color();
    Ruvane::AttributedString value(text, base);
    const auto at = text.indexOf(search, 0, Qt::CaseSensitive);
    if (at >= 0) {
        Ruvane::TextAttributes fit;
        fit.foregroundColor = Colors::color_region_select_search_fit_text.color();
        value.addAttributes(fit, int(at), int(search.size()));
    }
    return value;
}

} // namespace

RegionSelectCollectionViewCell::RegionSelectCollectionViewCell(QWidget* parent) : QWidget(parent) {
    background_ = new BaseView(this);
    background_->setWantsLayer(true);
    background_->setCornerRadius(4);
    background_->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleLabel_ = rowLabel(this, Qt::AlignLeft);
    regionCode_ = rowLabel(this, Qt::AlignRight);
    for (QWidget* label : {static_cast<QWidget*>(titleLabel_), static_cast<QWidget*>(regionCode_)})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RegionSelectCollectionViewCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    background_->setGeometry(32, 0, std::max(0, width() - 64), height());
    const int labelHeight = 20;
    const int top = (height() - labelHeight) / 2;
    titleLabel_->setGeometry(44, top, std::max(0, width() / 2 - 44), labelHeight);
    regionCode_->setGeometry(width() / 2, top, std::max(0, width() / 2 - 44), labelHeight);
}

void RegionSelectCollectionViewCell::configure(const std::string& name, const std::string& code,
                                               const std::string& searchText) {
    const QString title = QString::fromStdString(name);
    const QString plusCode = QString::fromStdString("+" + code);
    if (searchText.empty()) {
        titleLabel_->setStringValue(title);
        regionCode_->setStringValue(plusCode);
    } else {
        const QString search = QString::fromStdString(searchText);
        titleLabel_->setAttributedStringValue(highlighted(title, search));
        regionCode_->setAttributedStringValue(highlighted(plusCode, search));
    }
    update();
}

void RegionSelectCollectionViewCell::setSelected(bool selected) {
    if (!selected || !didSelectRegion)
        return;
    QString code = regionCode_->stringValue();
    code.remove('+');
    didSelectRegion(code.toStdString());
}

void RegionSelectCollectionViewCell::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    background_->setLayerBackgroundColor(Colors::color_login_history_bg_hover.color());
}

void RegionSelectCollectionViewCell::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    background_->setLayerBackgroundColor(Colors::color_login_history_bg_normal.color());
}

void RegionSelectCollectionViewCell::mousePressEvent(QMouseEvent* event) {
    event->accept();
    background_->setLayerBackgroundColor(Colors::color_login_history_bg_press.color());
    // The list selects on the press.
    setSelected(true);
}

void RegionSelectCollectionViewCell::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (rect().contains(event->position().toPoint()))
        background_->setLayerBackgroundColor(Colors::color_login_history_bg_hover.color());
}
