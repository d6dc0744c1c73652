#include "Module/FileTransfer/View/FileTransferGuideView.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Extension/QtHexColor.h"
#include "Resources/AssetImage.h"
#include "Ruvane/Animation.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"

#include <QPointer>

FileTransferGuideView::FileTransferGuideView(QWidget* parent) : BaseView(parent) {
    setShadow(Ruvane::Shadow{QColor(0, 0, 0, 26), QPointF(0, -1), 2});
    backgroundImage_ = new Ruvane::ImageView(assetImage("icon_transfer_inspop"), this);
    title_ = new CustomLabel(this);
    // The announcement is fixed text, not a localized one.
    title_->setStringValue(QString::fromUtf8("文件传输功能已经上线啦！"));
    title_->setTextColor(QColor(0, 0, 0, 217));
    title_->setTextFont(appFont(13, QFont::Normal));
    (void)dismissButton();
    layoutSubviews();
}

Ruvane::MacButton* FileTransferGuideView::dismissButton() {
    if (dismissButton_)
        return dismissButton_;
    auto* button = new Ruvane::MacButton(this);
    button->setCornerRadius(5);
    button->layer().masksToBounds = true;
    button->setTitle(QString::fromUtf8("我知道了"), Ruvane::MacButtonState::normal);
    button->setTitleColor(Qt::white, Ruvane::MacButtonState::normal);
    button->setBackgroundColor(hexColor(u"007AFF"), Ruvane::MacButtonState::normal);
    button->setBackgroundColor(hexColor(u"#0066EA"), Ruvane::MacButtonState::active);
    button->addTarget(this, &FileTransferGuideView::tapDismissButton);
    dismissButton_ = button;
    return button;
}

void FileTransferGuideView::tapDismissButton() {
    QPointer<FileTransferGuideView> self(this);
    Ruvane::AnimationGroup group(kFadeDuration);
    group.add([self](double t) {
        if (self)
            self->setAlphaValue(Ruvane::lerp(1, 0, t));
    });
    fade_ = group.run([self] {
        if (!self)
            return;
        self->setAlphaValue(1);
        self->removeFromSuperview();
    });
}

void FileTransferGuideView::layoutSubviews() {
    backgroundImage_->setGeometry(rect());
    const QSize titleSize = title_->sizeHint();
    title_->setGeometry(16, 27, std::max(0, std::min(titleSize.width(), width() - 32)), titleSize.height());
    dismissButton_->setGeometry(width() - 16 - 110, height() - 16 - 28, 110, 28);
}
