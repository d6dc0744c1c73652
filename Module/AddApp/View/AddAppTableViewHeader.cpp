/*
 * Draws the table's header row as one semibold title whose text is rebuilt from the count at each
 * change.
 */
#include "Module/AddApp/View/AddAppTableViewHeader.h"

#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"

AddAppTableViewHeader::AddAppTableViewHeader(QWidget* parent) : BaseView(parent), titleLabel_(new MyLabel(this)) {
    titleLabel_->setTextFont(appFont(15, QFont::DemiBold));
    titleLabel_->setTextColor(Colors::Black_90.color());
    titleLabel_->setAutoSetHeight(false);
    setAppCount(0);
}

void AddAppTableViewHeader::setAppCount(int count) {
    appCount_ = count;
    titleLabel_->setStringValue(
        QString::fromStdString(Localizable::Device::App::Management::Append::available(std::int64_t(count))));
}

void AddAppTableViewHeader::layoutSubviews() {
    // Insets of 20 leave width() - 40; at a width of 30 that is -10, which the clamp turns into 0.
    titleLabel_->setGeometry(20, 20, std::max(0, width() - 20 - 20), 26);
}
