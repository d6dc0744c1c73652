#include "Module/FileTransfer/View/FileTransferSentButton.h"

#include "Common/UI/CustomLabel.h"
#include "Common/UI/KitAccessibility.h"
#include "Extension/AppFont.h"
#include "Extension/QtHexColor.h"
#include "Resources/AssetImage.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/ImageView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace {

constexpr int kInset = 7;
constexpr int kArrowSide = 12;

} // namespace

FileTransferSentButton::FileTransferSentButton(FileTransferSentType sentType, QWidget* parent)
    : BaseView(parent), sentType_(sentType), pressBgColor_(hexColor(u"#0066EA")), normalBGColor_(hexColor(u"#007AFF")),
      disableBGColor_(colorWithAlpha(hexColor(u"#EAEAEA"), 0.8)), normalColorSet_{Qt::white, normalBGColor_},
      pressedColorSet_{Qt::white, pressBgColor_}, disabledColorSet_{colorWithAlpha(Qt::black, 0.25), Qt::white} {
    KitAccessibility::setButton(this);
    setObjectName(sentType == FileTransferSentType::local ? "sentLocalFilesButton" : "sentRemoteFilesButton");
    setupViews();
}

void FileTransferSentButton::setupViews() {
    layer().cornerRadius = 5;
    layer().masksToBounds = true;
    setLayerBackgroundColor(disabledColorSet_.backgroundColor);

    disableBGView_ = new BaseView(this);
    disableBGView_->setLayerBackgroundColor(disableBGColor_);
    disableBGView_->setCornerRadius(5);
    disableBGView_->setBorder(hexColor(u"D9D9D9"), 1);
    disableBGView_->setAttribute(Qt::WA_TransparentForMouseEvents);

    sentLabel_ = new CustomLabel(this);
    sentLabel_->setStringValue(QString::fromStdString(LocalizedTable::formatted("FileTrans.sent")));
    sentLabel_->setTextFont(appFont(14));
    sentLabel_->setTextColor(disabledColorSet_.textColor);
    sentLabel_->setMaximumNumberOfLines(1);
    sentLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);

    arrowImage_ = new Ruvane::ImageView(this);
    arrowImage_->setAttribute(Qt::WA_TransparentForMouseEvents);
    showArrow(false);
    layoutSubviews();
}

void FileTransferSentButton::layoutSubviews() {
    disableBGView_->setGeometry(rect());
    const QSize label = sentLabel_->sizeHint();
    const int labelX = sentType_ == FileTransferSentType::local ? kInset : width() - kInset - label.width();
    sentLabel_->setGeometry(labelX, (height() - label.height()) / 2, label.width(), label.height());
    const int arrowX = sentType_ == FileTransferSentType::local ? width() - kInset - kArrowSide : kInset;
    arrowImage_->setGeometry(arrowX, (height() - kArrowSide) / 2, kArrowSide, kArrowSide);
}

void FileTransferSentButton::updateState(bool enabled) {
    const bool changed = isEnable_ != enabled;
    isEnable_ = enabled;
    if (changed)
        KitAccessibility::enabledChanged(this);
    setFocusPolicy(enabled ? Qt::TabFocus : Qt::NoFocus);
    if (!enabled && hasFocus())
        clearFocus();
    apply(enabled ? normalColorSet_ : disabledColorSet_);
    disableBGView_->setHidden(enabled);
    showArrow(enabled);
}

void FileTransferSentButton::apply(const SentButtonColorSet& colors) {
    setLayerBackgroundColor(colors.backgroundColor);
    sentLabel_->setTextColor(colors.textColor);
}

void FileTransferSentButton::showArrow(bool enabled) {
    if (sentType_ == FileTransferSentType::local)
        arrowImageName_ = enabled ? "icon_rightarrow_nomal" : "icon_rightarrow_disable";
    else
        arrowImageName_ = enabled ? "icon_leftarrow_nomal" : "icon_leftarrow_disable";
    arrowImage_->setImage(assetImage(arrowImageName_));
}

void FileTransferSentButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (!isEnable_ || event->button() != Qt::LeftButton)
        return;
    apply(pressedColorSet_);
    QPointer<FileTransferSentButton> self(this);
    if (action)
        action();
    // Sending ends a rename or a typed path that is still being edited.
    if (self && window())
        if (auto* focused = window()->focusWidget())
            focused->clearFocus();
}

void FileTransferSentButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // A quick second click is another press.
    mousePressEvent(event);
}

void FileTransferSentButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!isEnable_)
        return;
    if (!rect().contains(event->position().toPoint()))
        apply(normalColorSet_);
}

void FileTransferSentButton::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    if (isEnable_)
        apply(normalColorSet_);
}

void FileTransferSentButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (!isEnable_ || (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)) {
        BaseView::keyPressEvent(event);
        return;
    }
    event->accept();
    if (action)
        action();
}

void FileTransferSentButton::focusInEvent(QFocusEvent* event) {
    BaseView::focusInEvent(event);
    setBorder(hexColor(u"#99C9FF"), 2);
}

void FileTransferSentButton::focusOutEvent(QFocusEvent* event) {
    BaseView::focusOutEvent(event);
    setBorder(std::nullopt, 0);
}
