/*
 * Draws the progress of one paste: a title, a bar, a detail line and a stop button, all placed by
 * hand in resizeEvent(). updateProcess() fills them from a progress record, updateResult() puts a
 * failure in the detail line, and the two notices replace both lines and hide the bar. The title's
 * parts are kept in copyTitle_, so that each resize can cut the path again for the new width. The
 * notices clear that pair, which keeps a resize from writing over them.
 */
#include "Module/PasteFile/View/PasteFileProcessView.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"

#include <QFontMetricsF>
#include <QProgressBar>
#include <algorithm>
#include <cmath>

namespace {

// A six-per-em space, narrower than a normal one, used between the pieces of both lines.
const QString kThin = QString::fromUtf8("\u2006");

// The bar counts tenths: a share such as 35.3 is drawn as it is, not cut to a whole number.
constexpr int kBarSteps = 10;

const QString kOpenQuote = QString::fromUtf8("\u201C");
const QString kCloseQuote = QString::fromUtf8("\u201D");

QString quoted(const std::string& text) {
    return kOpenQuote + QString::fromStdString(text) + kCloseQuote;
}

} // namespace

PasteFileProcessView::PasteFileProcessView(QWidget* parent) : BaseView(parent) {
    // Created first, so the background lies beneath its sibling widgets. Qt deletes them all with
    // this view, their parent.
    contentView_ = new BaseView(this);
    contentView_->setLayerBackgroundColor(Colors::color_paste_file_bg.color());
    fileImageView_ = new Ruvane::ImageView(assetImage("icon_paste_file_folder"), this);
    titleLabel_ = new CustomLabel(this);
    titleLabel_->setTextFont(appFont(11));
    titleLabel_->setTextColor(Colors::color_paste_file_title.color());
    titleLabel_->setMaximumNumberOfLines(1);
    titleLabel_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    titleLabel_->setStringValue(QString::fromStdString(Localizable::Paste::File::Process::waitng()));
    progressIndicator_ = new QProgressBar(this);
    // The range is 0 to 1000, as Qt's bar takes whole numbers only.
    progressIndicator_->setRange(0, 100 * kBarSteps);
    progressIndicator_->setTextVisible(false);
    progressIndicator_->setValue(0);
    detailLabel_ = new CustomLabel(this);
    detailLabel_->setTextFont(appFont(11));
    detailLabel_->setTextColor(Colors::color_paste_file_detail.color());
    detailLabel_->setMaximumNumberOfLines(1);
    detailLabel_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    stopButton_ = new Ruvane::MacButton(this);
    stopButton_->setObjectName("pasteFileStop");
    // The same picture serves the normal and hover states, so only a press changes the button's
    // look.
    const QPixmap normal = assetImage("icon_paste_file_stop_default");
    stopButton_->setImage(normal, Ruvane::MacButton::State::normal, Ruvane::ImagePosition::imageOnly);
    stopButton_->setImage(normal, Ruvane::MacButton::State::hover, Ruvane::ImagePosition::imageOnly);
    stopButton_->setImage(assetImage("icon_paste_file_stop_click"), Ruvane::MacButton::State::active,
                          Ruvane::ImagePosition::imageOnly);
    stopButton_->addTarget(this, [this](Ruvane::MacButton&) { clickStop(); });
}

void PasteFileProcessView::updateProcess(const ClipboardFileReceiveCopyTaskProcessData& data) {
    // The text before the destination and the path are kept apart, because only the path may be
    // shortened. The quotes around the path are added by titleText().
    copyTitle_.emplace(QString::fromStdString(Localizable::Paste::File::Process::start()) + kThin +
                           quoted(data.copyFileName) + kThin +
                           QString::fromStdString(Localizable::Paste::File::Process::Title::to()) + kThin,
                       QString::fromStdString(data.copyPath));
    applyTitle();
    detailLabel_->setStringValue(QString::fromStdString(data.receiveDataCount) + "/" +
                                 QString::fromStdString(data.totalDataCount) + kThin + "-" + kThin +
                                 QString::fromStdString(Localizable::Paste::File::Process::Title::about()) + kThin +
                                 QString::fromStdString(data.leftTime));
    // Puts the normal colour back after updateResult() or a notice has left the error colour.
    detailLabel_->setTextColor(Colors::color_paste_file_detail.color());
    // Out-of-range shares are clamped before scaling: 66.67 becomes 667 and reads back as 66.7,
    // while 104 becomes 1000.
    progressIndicator_->setValue(int(std::lround(std::clamp(data.process, 0.0, 100.0) * kBarSteps)));
}

double PasteFileProcessView::progressValue() const {
    return double(progressIndicator_->value()) / kBarSteps;
}

// Changes the detail line alone, so the title and the bar keep showing how far the paste came.
// Other states return before the colour is touched.
void PasteFileProcessView::updateResult(ClipboardFileReceiveCopyState state) {
    if (state == ClipboardFileReceiveCopyState::noSpace)
        detailLabel_->setStringValue(QString::fromStdString(Localizable::Paste::File::Error::noSpace()));
    else if (state == ClipboardFileReceiveCopyState::failed)
        detailLabel_->setStringValue(QString::fromStdString(Localizable::Paste::File::Error::normal()));
    else
        return;
    detailLabel_->setTextColor(Colors::color_paste_file_detail_error.color());
}

// Tries the whole line first and cuts only when it is too wide. A width of zero or less, as before
// the label is laid out, gives the uncut text.
QString PasteFileProcessView::titleText(const QString& head, const QString& path, const QFont& font, double width) {
    const QString whole = head + kOpenQuote + path + kCloseQuote;
    const QFontMetricsF metrics(font);
    if (width <= 0 || metrics.horizontalAdvance(whole) <= width)
        return whole;
    // The quotes stay so the cut reads as a cut path; a head that leaves no room is cut by the label itself.
    double room = width - metrics.horizontalAdvance(head + kOpenQuote + kCloseQuote);
    QString cut;
    // Pieces measured apart can come out a little narrower than the whole line; shrink until the line fits.
    do {
        // If 300 pixels are available and the fixed parts take 180, the path gets 120. Should the
        // result measure 300.4, the next pass tries 119. The room can be negative when the head is
        // too long, hence the lower bound of 0.
        cut = head + kOpenQuote + metrics.elidedText(path, Qt::ElideRight, std::max(0.0, room)) + kCloseQuote;
        room -= 1;
    } while (room > 0 && metrics.horizontalAdvance(cut) > width);
    return cut;
}

// Does nothing without a stored title, so the waiting text and the notices survive a resize. The
// label's widget font stands in when no text font is set.
void PasteFileProcessView::applyTitle() {
    if (copyTitle_)
        titleLabel_->setStringValue(titleText(copyTitle_->first, copyTitle_->second,
                                              titleLabel_->textFont().value_or(titleLabel_->font()),
                                              titleLabel_->textWidth()));
}

void PasteFileProcessView::showWatchLimited() {
    // Must be cleared, or the next resize would bring the old copy title back over the notice.
    copyTitle_.reset();
    titleLabel_->setStringValue(QString::fromStdString(Localizable::Paste::File::WatchLimit::title()));
    detailLabel_->setStringValue(QString::fromStdString(Localizable::Paste::File::WatchLimit::detail()));
    detailLabel_->setTextColor(Colors::color_paste_file_detail_error.color());
    progressIndicator_->hide();
}

void PasteFileProcessView::showPasteUnwatched() {
    copyTitle_.reset();
    titleLabel_->setStringValue(QString::fromStdString(Localizable::Paste::File::Unwatched::title()));
    detailLabel_->setStringValue(QString::fromStdString(Localizable::Paste::File::Unwatched::detail()));
    detailLabel_->setTextColor(Colors::color_paste_file_detail_error.color());
    progressIndicator_->hide();
}

void PasteFileProcessView::clickStop() {
    // A view without a parent is its own window and is left open. Otherwise the window around it
    // closes, and its controller announces that.
    if (QWidget* top = window(); top && top != this)
        top->close();
}

// Sizes the children from the view's own size, with no layout. At 392 by 80 the title, bar and
// detail line are 302 wide and end at 362, just left of the stop button at 367. The lower bound of
// 0 keeps a narrow view from giving them negative widths.
void PasteFileProcessView::resizeEvent(QResizeEvent* event) {
    BaseView::resizeEvent(event);
    const int w = width();
    const int h = height();
    contentView_->setGeometry(0, 0, w, h);
    fileImageView_->setGeometry(12, h - 12 - 36, 36, 36);
    titleLabel_->setGeometry(60, 28, std::max(0, w - 60 - 30), 16);
    progressIndicator_->setGeometry(60, 47, std::max(0, w - 60 - 30), 6);
    detailLabel_->setGeometry(60, h - 8 - 16, std::max(0, w - 60 - 30), 16);
    stopButton_->setGeometry(w - 9 - 16, h - 22 - 16, 16, 16);
    // Comes last because the cut depends on the width the title label has just been given.
    applyTitle();
}
