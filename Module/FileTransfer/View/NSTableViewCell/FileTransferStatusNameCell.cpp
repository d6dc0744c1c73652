/*
 * Shows a transfer task as an icon with its name beside it, both refilled by update, so a cell can
 * be reused for another task.
 */
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferStatusNameCell.h"

#include "Module/FileTransfer/View/FileTransferIconImage.h"
#include "Ruvane/ImageView.h"

FileTransferStatusNameCell::FileTransferStatusNameCell(QWidget* parent) : QWidget(parent) {
    iconImageView_ = new Ruvane::ImageView(this);
    // Clicks on the icon fall through to the cell beneath it.
    iconImageView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleLabel_ = new FileTransferCellLabel(13, this);
    titleLabel_->setTextColor(Qt::black);
    titleLabel_->setElideMode(Qt::ElideMiddle);
}

void FileTransferStatusNameCell::update(const FileTransferStatusListModel& model) {
    if (model.fileType)
        iconImageView_->setImage(fileTransferIconImage(fileTransferSystemIcon(*model.fileType), kIconSide));
    else
        iconImageView_->setImage(QPixmap());
    // A task without a name shows empty text, so nothing of the previous task stays in a reused
    // cell.
    titleLabel_->setText(QString::fromStdString(model.name.value_or(std::string())));
}

void FileTransferStatusNameCell::setBackgroundStyle(CellBackgroundStyle style) {
    titleLabel_->setTextColor(style == CellBackgroundStyle::emphasized ? Qt::white : Qt::black);
}

void FileTransferStatusNameCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    iconImageView_->setGeometry(0, (height() - kIconSide) / 2, kIconSide, kIconSide);
    // The label starts at 18 + 4 = 22; a cell narrower than that gives it width 0 instead of a
    // negative one.
    const int labelX = kIconSide + 4;
    titleLabel_->placeCentred(labelX, std::max(0, width() - labelX), height());
}
