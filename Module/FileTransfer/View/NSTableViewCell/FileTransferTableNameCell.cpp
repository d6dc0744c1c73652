/*
 * Shows one row of a file table and lets its name be edited in place. configure fills the cell and
 * puts it in its resting state; beginEditing opens the name for editing. Return, a loss of focus
 * or Escape then closes it, and these ways out meet in controlTextDidEndEditing, where editing_
 * lets an edit end just once. A changed name goes out through insertNewlineCallBack, while the
 * field returns to the old name recorded in lastString.
 */
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferTableNameCell.h"

#include "Module/FileTransfer/View/FileTransferPlainText.h"
#include "Module/FileTransfer/View/FileTransferTableSorting.h"
#include "Resources/AssetImage.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"

#include <QKeyEvent>

namespace {

constexpr int kCheckBoxSize = 14;
constexpr int kIconSize = 18;
constexpr int kIconGap = 6;
constexpr int kLabelGap = 4;

} // namespace

// The icon view has to exist before layoutSubviews, which uses it directly; the checkbox and the
// label are made on first use by their accessors.
FileTransferTableNameCell::FileTransferTableNameCell(QWidget* parent) : QWidget(parent) {
    checkBoxView();
    iconImageView_ = new Ruvane::ImageView(this);
    titleLabel();
    layoutSubviews();
}

Ruvane::MacButton* FileTransferTableNameCell::checkBoxView() {
    if (!checkBoxView_) {
        checkBoxView_ = new Ruvane::MacButton(this);
        checkBoxView_->setAutoSetHeight(false);
        checkBoxView_->setImage(assetImage("icon_checkbox_normal"), Ruvane::MacButton::State::normal,
                                Ruvane::ImagePosition::imageOnly);
        checkBoxView_->setButtonState(Ruvane::MacButton::State::normal);
        checkBoxView_->addTarget(this, &FileTransferTableNameCell::checkBoxAction);
    }
    return checkBoxView_;
}

FileTransferCellLabel* FileTransferTableNameCell::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = new FileTransferCellLabel(13, this);
        // The filter lets the cell see the label's focus loss and Escape before the label handles
        // them.
        titleLabel_->installEventFilter(this);
        // Typing into a field whose edit has ended starts a new edit, as the platform's fields do.
        QObject::connect(titleLabel_, &QLineEdit::textEdited, this, [this] {
            if (!editing_)
                controlTextDidBeginEditing();
        });
        QObject::connect(titleLabel_, &QLineEdit::returnPressed, this, [this] {
            // Before the commit: its reload hides this field, and Qt would hand the keys to the next control.
            if (const auto ended = editEndedByKeyCallBack; ended && editing_)
                ended();
            controlTextDidEndEditing();
        });
    }
    return titleLabel_;
}

void FileTransferTableNameCell::configure(const std::optional<QPixmap>& icon, const QString& name, bool selected) {
    isSelected = selected;
    iconImageView_->setImage(icon.value_or(QPixmap()));
    titleLabel()->setText(name);
    // With the cursor at the start, a name too long for the field shows its beginning.
    titleLabel()->setCursorPosition(0);
    titleLabel()->setToolTip(fileTransferPlainToolTip(name));
    checkBoxView()->setImage(assetImage(selected ? "icon_checkbox_selected" : "icon_checkbox_normal"),
                             Ruvane::MacButton::State::normal, Ruvane::ImagePosition::imageOnly);
    checkBoxView()->setButtonState(Ruvane::MacButton::State::normal);
    // Clearing the flag here means that a focus loss arriving later finds no edit to end and
    // commits nothing from the row shown before.
    editing_ = false;
    lastString.reset();
    titleLabel()->setDrawsBackground(false);
    titleLabel()->setBezeled(false);
    titleLabel()->setEditable(false);
}

void FileTransferTableNameCell::checkBoxAction() {
    // Only the flag flips here; the checkbox image is chosen in configure, so the new state shows
    // once the cell is configured again.
    isSelected = !isSelected;
    // The table may configure this cell again from inside the block, replacing the block while it runs.
    if (const auto block = checkBoxBlock)
        block(isSelected);
}

void FileTransferTableNameCell::beginEditing() {
    FileTransferCellLabel* label = titleLabel();
    // The field must be editable before it takes focus and a selection, since configure leaves it
    // read-only.
    label->setEditable(true);
    label->setFocus(Qt::OtherFocusReason);
    // For "report.txt", a range with location 0 and length 6 selects "report", so typing replaces
    // the stem and keeps the extension.
    if (selectedRange)
        label->setSelection(int(selectedRange->location), int(selectedRange->length));
    else
        label->selectAll();
    controlTextDidBeginEditing();
    // This is the name that the edit is compared with when it ends and that cancelEditing puts
    // back.
    lastString = label->text();
}

void FileTransferTableNameCell::controlTextDidBeginEditing() {
    editing_ = true;
    titleLabel()->setDrawsBackground(true, Qt::white);
    titleLabel()->setBezeled(true);
    titleLabel()->setTextColor(Qt::black);
}

void FileTransferTableNameCell::controlTextDidEndEditing() {
    if (!editing_)
        return;
    // Cleared before the commit callback runs, so a focus loss caused by that callback returns at
    // the check above instead of committing twice.
    editing_ = false;
    titleLabel()->setDrawsBackground(false);
    titleLabel()->setBezeled(false);
    // The typed text is read before the old name is put back; afterwards the field no longer holds
    // it. Changing "old.txt" to "new.txt" leaves "old.txt" on show and commits "new.txt".
    const QString text = titleLabel()->text();
    const bool changed =
        !lastString || !FileTransferTableSorting::canonicallyEqual(text.toStdString(), lastString->toStdString());
    // The row keeps the item's name until the rename's answer lists it anew: a stalled mount may take long to
    // answer, or refuse.
    if (changed && lastString)
        titleLabel()->setText(*lastString);
    lastString.reset();
    // A refused rename reloads the table, which configures this cell again and replaces the callback.
    if (const auto commit = insertNewlineCallBack; changed && commit)
        commit(text.toStdString());
}

void FileTransferTableNameCell::cancelEditing() {
    // The name is restored before clearFocus, because the focus loss reaches eventFilter at once
    // and ends the edit there, comparing whatever text the field then holds.
    if (lastString)
        titleLabel()->setText(*lastString);
    titleLabel()->setEditable(false);
    if (const auto ended = editEndedByKeyCallBack)
        ended();
    titleLabel()->clearFocus();
    // The old name is back, so ending the edit commits nothing.
    controlTextDidEndEditing();
}

bool FileTransferTableNameCell::eventFilter(QObject* watched, QEvent* event) {
    // The focus loss is not consumed: the label still gets the event after the edit has ended.
    if (watched == titleLabel_ && event->type() == QEvent::FocusOut)
        controlTextDidEndEditing();
    if (watched == titleLabel_ && titleLabel_->isEditable()) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            cancelEditing();
            // Escape stops here, so the label does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FileTransferTableNameCell::setBackgroundStyle(CellBackgroundStyle style) {
    // During an edit the text stays black on its white background; white text for an emphasized
    // row would vanish there.
    if (!editing_)
        titleLabel()->setTextColor(style == CellBackgroundStyle::emphasized ? Qt::white : Qt::black);
}

void FileTransferTableNameCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void FileTransferTableNameCell::layoutSubviews() {
    const int h = height();
    checkBoxView()->setGeometry(0, (h - kCheckBoxSize) / 2, kCheckBoxSize, kCheckBoxSize);
    // From the left: checkbox at 0, icon at 14 + 6 = 20, label at 20 + 18 + 4 = 42. A change to
    // one constant moves everything to its right.
    const int iconX = kCheckBoxSize + kIconGap;
    iconImageView_->setGeometry(iconX, (h - kIconSize) / 2, kIconSize, kIconSize);
    const int labelX = iconX + kIconSize + kLabelGap;
    titleLabel()->placeCentred(labelX, width() - labelX, h);
}
