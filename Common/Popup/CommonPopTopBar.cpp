#include "Common/Popup/CommonPopTopBar.h"

#include "Common/UI/CustomLabel.h"
#include "Common/UI/StandardWindowButtonView.h"
#include "Extension/AppFont.h"
#include "Resources/ColorAssets.h"

#include <QPointer>

CommonPopTopBar::CommonPopTopBar(QWidget* parent) : BaseView(parent) {
    setupViews();
}

StandardWindowButtonView* CommonPopTopBar::standardView() {
    if (!standardView_) {
        standardView_ = new StandardWindowButtonView;
        standardView_->setDisableMinButton(true);
        standardView_->setDisableZoomButton(true);
        QPointer<CommonPopTopBar> self(this);
        standardView_->closeAction = [self] {
            if (self && self->delegate)
                self->delegate->popTopBarDidClickClose();
        };
    }
    return standardView_;
}

CustomLabel* CommonPopTopBar::title() {
    if (!title_) {
        title_ = new CustomLabel;
        title_->setTextFont(appFont(13, QFont::Normal));
        title_->setTextColor(Colors::color_common_popTop_bar_title.color());
        title_->setMaximumNumberOfLines(1);
        title_->setStringValue(QString());
        title_->setAlignment(Qt::AlignHCenter);
    }
    return title_;
}

BaseView* CommonPopTopBar::bottomLine() {
    if (!bottomLine_) {
        bottomLine_ = new BaseView;
        bottomLine_->setLayerBackgroundColor(Colors::color_common_popTop_bar_border.color());
    }
    return bottomLine_;
}

void CommonPopTopBar::clickCloseButton() {
    if (delegate)
        delegate->popTopBarDidClickClose();
}

void CommonPopTopBar::setupViews() {
    setLayerBackgroundColor(Colors::color_common_popTop_bar_bg.color());
    standardView()->setParent(this);
    title()->setParent(this);
    bottomLine()->setParent(this);
}

void CommonPopTopBar::layoutSubviews() {
    standardView()->setGeometry(static_cast<int>(kButtonsLeft), 0, static_cast<int>(kButtonsWidth), height());
    // The title keeps its natural size, centred on the bar, even when it is wider than the bar.
    const QSize titleSize = title()->sizeHint();
    title()->setGeometry((width() - titleSize.width()) / 2, (height() - titleSize.height()) / 2, titleSize.width(),
                         titleSize.height());
    bottomLine()->setGeometry(0, height() - 1, width(), 1);
}
