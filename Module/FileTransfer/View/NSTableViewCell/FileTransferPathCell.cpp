#include "Module/FileTransfer/View/NSTableViewCell/FileTransferPathCell.h"

#include "Extension/QtHexColor.h"
#include "Module/FileTransfer/View/FileTransferPlainText.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/View.h"

namespace {

constexpr int kTabWidth = 55;
constexpr int kTabLabelLeft = 3;
constexpr int kTabLabelVertical = 2;
constexpr int kUrlGap = 4;

QColor remoteTab() {
    QColor color = hexColor(u"#1ADB87");
    color.setAlphaF(0.3f);
    return color;
}

QString localized(const char* key) {
    return QString::fromStdString(LocalizedTable::text(key));
}

} // namespace

FileTransferPathCell::FileTransferPathCell(QWidget* parent)
    : QWidget(parent), textColor(QColor::fromRgbF(0, 0, 0, 0.5f)), remoteTabColor(remoteTab()),
      localTabColor(QColor::fromRgbF(0, 0, 0, 0.1f)) {
    tabContentView();
    tabLabel();
    urlLabel();
    layoutSubviews();
}

Ruvane::View* FileTransferPathCell::tabContentView() {
    if (!tabContentView_) {
        tabContentView_ = new Ruvane::View(this);
        tabContentView_->setAttribute(Qt::WA_TransparentForMouseEvents);
        tabContentView_->layer().masksToBounds = true;
        tabContentView_->setCornerRadius(3);
        tabContentView_->setLayerBackgroundColor(remoteTabColor);
    }
    return tabContentView_;
}

FileTransferCellLabel* FileTransferPathCell::tabLabel() {
    if (!tabLabel_) {
        tabLabel_ = new FileTransferCellLabel(11, tabContentView());
        tabLabel_->setTextColor(textColor);
        tabLabel_->setAlignment(Qt::AlignCenter);
        tabLabel_->setElideMode(Qt::ElideNone);
        tabLabel_->setText(localized("FileTrans.remoteTab"));
    }
    return tabLabel_;
}

FileTransferCellLabel* FileTransferPathCell::urlLabel() {
    if (!urlLabel_) {
        urlLabel_ = new FileTransferCellLabel(13, this);
        urlLabel_->setTextColor(textColor);
    }
    return urlLabel_;
}

bool FileTransferPathCell::showsRemoteTag(FileTransferListType transferType, bool isSend) {
    return isSend == (transferType == FileTransferListType::remote);
}

void FileTransferPathCell::configure(const FileTransferStatusListModel& model, bool isSend) {
    const QString path = QString::fromStdString((isSend ? model.sendPath : model.acceptPath).value_or(""));
    urlLabel()->setText(path);
    urlLabel()->setCursorPosition(0);
    urlLabel()->setToolTip(fileTransferPlainToolTip(path));
    const bool remote = showsRemoteTag(model.transferType, isSend);
    tabContentView()->setLayerBackgroundColor(remote ? remoteTabColor : localTabColor);
    tabLabel()->setText(localized(remote ? "FileTrans.remoteTab" : "FileTrans.local"));
}

void FileTransferPathCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void FileTransferPathCell::layoutSubviews() {
    const int tagHeight = tabLabel()->sizeHint().height() + 2 * kTabLabelVertical;
    tabContentView()->setGeometry(0, (height() - tagHeight) / 2, kTabWidth, tagHeight);
    tabLabel()->setGeometry(kTabLabelLeft, kTabLabelVertical, kTabWidth - kTabLabelLeft,
                            tagHeight - 2 * kTabLabelVertical);
    urlLabel()->placeCentred(kTabWidth + kUrlGap, width() - kTabWidth - kUrlGap, height());
}
