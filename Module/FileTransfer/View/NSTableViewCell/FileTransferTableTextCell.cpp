/*
 * Shows a single string in a label as wide as the cell, swapping two type words for display text
 * on the way in. Since setText passes through displayText, those words are swapped in whichever
 * column the cell serves.
 */
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferTableTextCell.h"

#include "Resources/LocalizedTable.h"

namespace {

// The drive word is shown as it is in every language.
const char* const kDiskText = "磁盘";

} // namespace

FileTransferTableTextCell::FileTransferTableTextCell(QWidget* parent) : QWidget(parent) {
    titleLabel();
}

FileTransferCellLabel* FileTransferTableTextCell::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = new FileTransferCellLabel(13, this);
        titleLabel_->placeCentred(0, width(), height());
    }
    return titleLabel_;
}

// A missing value gives an empty string. The match is exact and case-sensitive: "folder" becomes
// the localized text, while "Folder" is shown as it is.
QString FileTransferTableTextCell::displayText(const std::optional<std::string>& text) {
    if (!text)
        return {};
    if (*text == "folder")
        return QString::fromStdString(LocalizedTable::text("FileTrans.folder"));
    if (*text == "disk")
        return QString::fromUtf8(kDiskText);
    return QString::fromStdString(*text);
}

void FileTransferTableTextCell::setText(const std::optional<std::string>& text) {
    titleLabel()->setText(displayText(text));
    // Setting text leaves the cursor at its end; moving it back shows the beginning of a long
    // value.
    titleLabel()->setCursorPosition(0);
}

void FileTransferTableTextCell::setBackgroundStyle(CellBackgroundStyle style) {
    titleLabel()->setTextColor(style == CellBackgroundStyle::emphasized ? Qt::white : Qt::black);
}

void FileTransferTableTextCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    titleLabel()->placeCentred(0, width(), height());
}
