/*
 * Builds one alert page from a picture and two labels, then places them at fixed heights whenever
 * the view lays out. Only the widths follow the view.
 */
#include "Module/Home/View/VersionUpdateMessagePageView.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Module/Home/View/VersionUpdateMessagePaging.h"
#include "Resources/ColorAssets.h"

#include <QLabel>

// Each child is created with this view as its Qt parent, which deletes it, so the class needs no
// destructor.
VersionUpdateMessagePageView::VersionUpdateMessagePageView(QWidget* parent)
    : BaseView(parent), imageView_(new QLabel(this)), titleLabel_(new CustomLabel(this)),
      descLabel_(new CustomLabel(this)) {
    imageView_->setAlignment(Qt::AlignCenter);
    titleLabel_->setTextFont(appFont(16, QFont::DemiBold));
    titleLabel_->setTextColor(Colors::Black_85.color());
    titleLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    titleLabel_->setMaximumNumberOfLines(1);
    descLabel_->setTextFont(appFont(13));
    descLabel_->setTextColor(Colors::Black_85.color());
    descLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    descLabel_->setMaximumNumberOfLines(2);
}

void VersionUpdateMessagePageView::layoutSubviews() {
    const int w = width();
    imageView_->setGeometry(0, 0, w, int(VersionUpdateMessagePaging::kPictureHeight));
    // The title starts at 300 + 21 = 321 and ends at 343; after a gap of 8 the description runs
    // from 351 to 395.
    const int titleTop = int(VersionUpdateMessagePaging::kPictureHeight) + 21;
    titleLabel_->setGeometry(24, titleTop, w - 48, 22);
    descLabel_->setGeometry(24, titleTop + 22 + 8, w - 48, 44);
}
