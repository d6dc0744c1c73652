#include "Module/FileTransfer/View/FileTransferLocationView.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Resources/Localizable.h"

namespace {

constexpr int kTitleLeft = 25;
constexpr int kTitleHeight = 16;

} // namespace

FileTransferLocationView::FileTransferLocationView(QWidget* parent) : BaseView(parent) {
    title_ = new CustomLabel(this);
    title_->setStringValue(QString::fromStdString(Localizable::FileTrans::location()));
    QColor grey(Qt::black);
    grey.setAlphaF(0.25f);
    title_->setTextColor(grey);
    title_->setTextFont(appFont(11));
    title_->setMaximumNumberOfLines(1);
    resize(kWidth, kHeight);
    layoutSubviews();
}

QSize FileTransferLocationView::sizeHint() const {
    return {std::max(kWidth, kTitleLeft + title_->sizeHint().width()), kHeight};
}

void FileTransferLocationView::layoutSubviews() {
    title_->setGeometry(kTitleLeft, (height() - kTitleHeight) / 2, std::max(0, width() - kTitleLeft), kTitleHeight);
}
