#include "Module/Assistance/View/AssistanceHistoryViewCell.h"

#include "Common/Storage/UserManager.h"
#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Module/DeviceAssist/Manager/AssistanceHistoryManager.h"
#include "Resources/AssetImage.h"
#include "Ruvane/MacButton.h"

#include <QMouseEvent>

namespace {

const QColor kNormalColor(0xF7, 0xF7, 0xF7);
const QColor kHoverColor(0x00, 0x7A, 0xFF);
const QColor kNormalTextColor(0x04, 0x0B, 0x18);
const QColor kHoverTextColor(Qt::white);

} // namespace

AssistanceHistoryViewCell::AssistanceHistoryViewCell(QWidget* parent)
    : BaseView(parent), contentView_(new BaseView(this)), remoteIDLabel_(new MyLabel(contentView_)),
      deleteButton_(new Ruvane::MacButton(contentView_)) {
    setLayerBackgroundColor(Qt::transparent);
    resize(kWidth, kHeight);
    contentView_->setLayerBackgroundColor(kNormalColor);
    contentView_->setCornerRadius(6);
    remoteIDLabel_->setTextFont(appFont(13));
    remoteIDLabel_->setTextColor(kNormalTextColor);
    remoteIDLabel_->setAlignment(Qt::AlignCenter);
    remoteIDLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    deleteButton_->setImage(assetImage("icon_assis_menu_close"), Ruvane::MacButtonState::hover,
                            Ruvane::ImagePosition::imageOnly);
    deleteButton_->setImage(assetImage("icon_assis_menu_close_grey"), Ruvane::MacButtonState::normal,
                            Ruvane::ImagePosition::imageOnly);
    deleteButton_->addTarget(this, [this](Ruvane::MacButton&) { clickDeleteButton(); });
    setAttribute(Qt::WA_Hover);
}

void AssistanceHistoryViewCell::setAssistanceCode(const std::string& deviceId) {
    assistanceCode_ = deviceId;
    remoteIDLabel_->setStringValue(QString::fromStdString(deviceId));
}

void AssistanceHistoryViewCell::layoutSubviews() {
    contentView_->setGeometry(0, 0, std::max(0, width() - 3), height());
    const int buttonSize = 18;
    const int buttonX = contentView_->width() - 3 - buttonSize;
    deleteButton_->setGeometry(buttonX, (height() - buttonSize) / 2, buttonSize, buttonSize);
    remoteIDLabel_->setGeometry(5, 3, std::max(0, buttonX - 5), std::max(0, height() - 6));
}

void AssistanceHistoryViewCell::showHover(bool hovered) {
    hovered_ = hovered;
    contentView_->setLayerBackgroundColor(hovered ? kHoverColor : kNormalColor);
    remoteIDLabel_->setTextColor(hovered ? kHoverTextColor : kNormalTextColor);
}

void AssistanceHistoryViewCell::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    showHover(true);
    deleteButton_->setButtonState(Ruvane::MacButtonState::hover | Ruvane::MacButtonState::normal);
}

void AssistanceHistoryViewCell::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    showHover(false);
    deleteButton_->setButtonState(Ruvane::MacButtonState::normal);
}

void AssistanceHistoryViewCell::mousePressEvent(QMouseEvent* event) {
    event->accept();
    showHover(false);
    // Chosen on the press: the list closes under the pointer before any release arrives.
    if (didClickHistory)
        didClickHistory(assistanceCode_);
}

void AssistanceHistoryViewCell::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    showHover(rect().contains(event->position().toPoint()));
}

void AssistanceHistoryViewCell::clickDeleteButton() {
    const auto userId = UserManager::shared().userID.get();
    if (!userId)
        return;
    AssistanceHistoryManager::removeHistory(assistanceCode_, *userId);
    if (didDeleteHistory)
        didDeleteHistory();
}
