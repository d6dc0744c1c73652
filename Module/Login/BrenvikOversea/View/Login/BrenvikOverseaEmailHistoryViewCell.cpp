#include "Module/Login/BrenvikOversea/View/Login/BrenvikOverseaEmailHistoryViewCell.h"

#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/MacButton.h"

BrenvikOverseaEmailHistoryViewCell::BrenvikOverseaEmailHistoryViewCell(HistoryEmail entry, QWidget* parent)
    : SignInHistoryRow(QSize(kWidth, kHeight), parent), historyEmail_(std::move(entry)) {
    emailLabel_ = new MyLabel(this);
    emailLabel_->setTextFont(appFont(16));
    emailLabel_->setTextColor(Colors::color_login_history_title.color());
    emailLabel_->setMaximumNumberOfLines(1);
    emailLabel_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    emailLabel_->setStringValue(QString::fromStdString(historyEmail_.email));
    emailLabel_->setGeometry(12, 10, deleteButton()->x() - 2 - 12, kHeight - 20);
}

void BrenvikOverseaEmailHistoryViewCell::pick() {
    if (didClickHistory)
        didClickHistory(historyEmail_);
}

void BrenvikOverseaEmailHistoryViewCell::forgetEntry() {
    LoginManager::shared().historyEmail.modify(
        [this](std::vector<HistoryEmail>& entries) { std::erase(entries, historyEmail_); });
}
