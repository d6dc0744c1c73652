#include "Module/FileTransfer/View/NSTableViewCell/FileTransferStatusCell.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Extension/QtHexColor.h"
#include "Module/FileTransfer/View/FileTransferPlainText.h"
#include "Module/FileTransfer/View/FileTransferStatusPresentation.h"
#include "Module/FileTransfer/View/NSTableViewCell/CustomProgressIndicator.h"
#include "Resources/AssetImage.h"
#include "Ruvane/AttributedString.h"
#include "Ruvane/ImageView.h"

#include <QEvent>
#include <QToolTip>

namespace {

using Look = FileTransferStatusLook;

const QColor kBlack(0, 0, 0);
const QColor kHalfBlack(0, 0, 0, 128);

Ruvane::AttributedString styled(const QString& text, const Look& look) {
    const QFont font = appFont(13, QFont::Normal);
    Ruvane::AttributedString value(text);
    if (look.style == Look::TextStyle::dimmed) {
        value.addAttributes({font, kHalfBlack});
        return value;
    }
    // The speed is black and the rest, from the dash on, half black.
    const int dimFrom = int(QString::fromStdString(look.text->substr(0, look.dimFrom)).size());
    const int speedEnd = int(text.indexOf(QStringLiteral("MB/s")));
    if (speedEnd >= 0)
        value.addAttributes({font, kBlack}, 0, speedEnd + 4);
    value.addAttributes({font, kHalfBlack}, dimFrom, value.length() - dimFrom);
    return value;
}

} // namespace

FileTransferStatusCell::FileTransferStatusCell(QWidget* parent) : Ruvane::View(parent) {
    layer().masksToBounds = true;
    progressIndicator_ = new CustomProgressIndicator(this);
    progressIndicator_->setBackgroundColor(QColor(0, 0, 0, 51));
    progressIndicator_->setProgress(0);
    progressIndicator_->hide();
    arrowImage_ = new Ruvane::ImageView(this);
    titleLabel_ = new CustomLabel(this);
    titleLabel_->setTextFont(appFont(13, QFont::Normal));
    titleLabel_->setTextColor(kBlack);
    titleLabel_->setMaximumNumberOfLines(1);
    titleLabel_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    // Clicks fall through to the row.
    titleLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrowImage_->setAttribute(Qt::WA_TransparentForMouseEvents);
    progressIndicator_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layoutSubviews();
}

void FileTransferStatusCell::update(const FileTransferStatusListModel& model) {
    titleLabel_->setTextColor(kBlack);
    const Look look = FileTransferStatusPresentation::statusLook(model);
    // A waiting task leaves its bar as it was; in a cell the list hands over from another row, what was there is
    // that row's progress, not this task's.
    if (shownTask_ != model.index) {
        progressIndicator_->setProgress(0);
        shownTask_ = model.index;
    }
    progressIndicator_->setVisible(look.barShown);
    if (look.barValue)
        progressIndicator_->setProgress(*look.barValue);
    if (look.barColor == Look::BarColor::running)
        progressIndicator_->setProgressColor(hexColor(u"#005FB8"));
    else if (look.barColor == Look::BarColor::paused)
        progressIndicator_->setProgressColor(QColor(142, 142, 147));
    iconName_ = look.icon;
    arrowImage_->setImage(assetImage(QString::fromStdString(look.icon)));
    // A failure's reason may not fit the column at any width: hovering shows it whole, as it shows any other
    // text the column cuts. The cell carries it, as the label lets the pointer through and so never hears of the
    // hover.
    setToolTip(look.text ? fileTransferPlainToolTip(QString::fromStdString(*look.text)) : QString());
    toolTipWhenCut_ = look.style != Look::TextStyle::failure;
    // A reason usually ends with the file it names: cut in the middle, both the reason and the name still show.
    titleLabel_->setLineBreakMode(look.style == Look::TextStyle::failure ? Ruvane::LineBreakMode::truncatingMiddle
                                                                         : Ruvane::LineBreakMode::truncatingTail);
    if (look.text) {
        const QString text = QString::fromStdString(*look.text);
        switch (look.style) {
        case Look::TextStyle::plain:
            titleLabel_->setStringValue(text);
            break;
        case Look::TextStyle::failure:
            titleLabel_->setTextColor(hexColor(u"#FA4B5A"));
            titleLabel_->setStringValue(text);
            break;
        case Look::TextStyle::progress:
        case Look::TextStyle::dimmed:
            titleLabel_->setAttributedStringValue(styled(text, look));
            break;
        }
    }
    layoutSubviews();
}

bool FileTransferStatusCell::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && toolTipWhenCut_ &&
        titleLabel_->sizeHint().width() <= titleLabel_->width()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return Ruvane::View::event(event);
}

void FileTransferStatusCell::layoutSubviews() {
    progressIndicator_->setGeometry(0, kBarTop, kBarWidth, kBarHeight);
    const int drop = progressIndicator_->isHidden() ? 0 : kBarShownDrop;
    const int centreY = height() / 2 + drop;
    arrowImage_->setGeometry(0, centreY - kIconSide / 2, kIconSide, kIconSide);
    const int labelX = kIconSide + 6;
    titleLabel_->setGeometry(labelX, centreY - kLabelHeight / 2, std::max(0, width() - labelX), kLabelHeight);
}
