#include "Module/Login/National/View/Login/PhoneNumberHistoryViewCell.h"

#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/MacButton.h"

#include <QFontMetrics>

namespace {

MyLabel* historyLabel(QWidget* parent, const QString& text) {
    auto* label = new MyLabel(parent);
    label->setTextFont(appFont(16));
    label->setTextColor(Colors::color_login_history_title.color());
    label->setStringValue(text);
    return label;
}

} // namespace

PhoneNumberHistoryViewCell::PhoneNumberHistoryViewCell(HistoryPhoneNumber entry, QWidget* parent)
    : SignInHistoryRow(QSize(kWidth, kHeight), parent), historyNumber_(std::move(entry)) {
    regionLabel_ = historyLabel(this, QString::fromStdString("+" + historyNumber_.regionCode));
    phoneLabel_ = historyLabel(this, QString::fromStdString(historyNumber_.phoneNumber));
    const QFontMetrics metrics(appFont(16));
    const int regionWidth = metrics.horizontalAdvance(regionLabel_->stringValue()) + 2;
    regionLabel_->setGeometry(12, 10, regionWidth, kHeight - 20);
    const int phoneLeft = regionLabel_->geometry().right() + 1 + 6;
    // The number never runs under the delete button.
    phoneLabel_->setGeometry(
        phoneLeft, 10,
        std::min(metrics.horizontalAdvance(phoneLabel_->stringValue()) + 2, deleteButton()->x() - phoneLeft),
        kHeight - 20);
}

void PhoneNumberHistoryViewCell::pick() {
    if (didClickHistory)
        didClickHistory(historyNumber_);
}

void PhoneNumberHistoryViewCell::forgetEntry() {
    LoginManager::shared().historyPhoneNumber.modify(
        [this](std::vector<HistoryPhoneNumber>& entries) { std::erase(entries, historyNumber_); });
}
