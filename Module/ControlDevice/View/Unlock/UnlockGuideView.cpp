#include "Module/ControlDevice/View/Unlock/UnlockGuideView.h"

#include "Common/Log/Log.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/InteractiveToast.h"
#include "Extension/AppFont.h"
#include "Extension/QtHexColor.h"
#include "Platform/DispatchQueue.h"
#include "Resources/AssetImage.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/GeometryQt.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/TextLayout.h"

#include <cmath>

using Ruvane::MacButtonState;

UnlockGuideView::UnlockGuideView(QWidget* parent)
    : BaseView(parent), titleLabel_(new CustomLabel(this)), openButton_(new Ruvane::MacButton(this)),
      closeButton_(new Ruvane::MacButton(this)) {
    QColor border(Qt::white);
    border.setAlphaF(0.2f);
    setBorder(border, 0.5);
    setLayerBackgroundColor(QColor(Qt::white));
    setCornerRadius(10);
    titleLabel_->setStringValue(QString::fromStdString(LocalizedTable::text("Unlock.guide")));
    titleLabel_->setTextFont(appFont(16, QFont::Normal));
    titleLabel_->setTextColor(hexColor(u"#040B18"));

    openButton_->setCornerRadius(3);
    Ruvane::TextAttributes attributes;
    attributes.alignment = Qt::AlignHCenter;
    attributes.foregroundColor = hexColor(u"#3A7BFC");
    attributes.font = appFont(16, QFont::Medium);
    const Ruvane::AttributedString title(QString::fromStdString(LocalizedTable::text("Unlock.opennow")), attributes);
    openButton_->setAttributedTitle(title, MacButtonState::normal);
    openButton_->setPlainAttributedTitle(title);
    openButton_->setBackgroundColor(hexColor(u"#DEEAFF"), MacButtonState::normal);
    openButton_->setBackgroundColor(hexColor(u"#B5D3FF"), MacButtonState::hover);
    openButton_->setBackgroundColor(hexColor(u"#8CB8FF"), MacButtonState::active);
    openButton_->addTarget(this, &UnlockGuideView::clickOpenButton);

    closeButton_->setCornerRadius(4);
    closeButton_->setImage(assetImage("control_icon_close_new"), MacButtonState::normal,
                           Ruvane::ImagePosition::imageOnly);
    closeButton_->setBackgroundColor(QColor(0, 0, 0, 20), MacButtonState::hover);
    closeButton_->setBackgroundColor(QColor(0, 0, 0, 41), MacButtonState::active);
    closeButton_->addTarget(this, &UnlockGuideView::clickCloseButton);
    closeButton_->updateAppearance();
    hide();
}

double UnlockGuideView::openTitleWidth() const {
    if (!openButton_)
        return 0;
    Ruvane::TextLayoutOptions options;
    options.defaultFont = appFont(16, QFont::Medium);
    return Ruvane::TextLayout(openButton_->attributedTitle(), options).usedSize().width;
}

QSize UnlockGuideView::sizeHint() const {
    const QSize title = titleLabel_->sizeHint();
    if (!openButton_)
        return {20 + title.width() + 20, 48};
    const auto layout =
        InteractiveToast::layoutFor(48, {double(title.width()), double(title.height())}, openTitleWidth());
    return {int(std::ceil(layout.width)), 48};
}

void UnlockGuideView::layoutSubviews() {
    const QSize title = titleLabel_->sizeHint();
    if (!openButton_) {
        titleLabel_->setGeometry(20, (height() - title.height()) / 2, std::max(0, width() - 40), title.height());
        return;
    }
    const auto layout =
        InteractiveToast::layoutFor(height(), {double(title.width()), double(title.height())}, openTitleWidth());
    titleLabel_->setGeometry(Ruvane::toPixels(Ruvane::toQt(layout.title)));
    openButton_->setGeometry(Ruvane::toPixels(Ruvane::toQt(layout.button)));
    closeButton_->setGeometry(Ruvane::toPixels(Ruvane::toQt(layout.close)));
}

void UnlockGuideView::clickOpenButton() {
    Log::verbose("解锁需求：点击开启");
    if (openBlock)
        openBlock();
}

void UnlockGuideView::clickCloseButton() {
    Log::verbose("解锁需求：点击关闭");
    titleLabel_->setStringValue(QString::fromStdString(LocalizedTable::text("Unlock.closeHint")));
    if (openButton_)
        openButton_->deleteLater();
    if (closeButton_)
        closeButton_->deleteLater();
    openButton_ = nullptr;
    closeButton_ = nullptr;
    updateGeometry();
    // The page centres the guide: it shrinks towards its centre, not its left edge.
    const int centre = geometry().center().x();
    const QSize size = sizeHint();
    setGeometry(centre - size.width() / 2, y(), size.width(), height());
    layoutSubviews();
    if (closeBlock)
        closeBlock();
    QPointer<UnlockGuideView> weak(this);
    DispatchQueue::main().asyncAfter(kHideAfterClose, [weak] {
        if (weak)
            weak->hide();
    });
}
