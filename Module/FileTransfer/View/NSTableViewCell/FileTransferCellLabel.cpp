#include "Module/FileTransfer/View/NSTableViewCell/FileTransferCellLabel.h"

#include "Extension/AppFont.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>

FileTransferCellLabel::FileTransferCellLabel(int pointSize, QWidget* parent) : QLineEdit(parent) {
    setFont(appFont(pointSize));
    setFrame(false);
    setEditable(false);
    applyPalette();
}

void FileTransferCellLabel::setEditable(bool editable) {
    setReadOnly(!editable);
    setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void FileTransferCellLabel::setTextColor(const QColor& color) {
    textColor_ = color;
    applyPalette();
}

void FileTransferCellLabel::setElideMode(Qt::TextElideMode mode) {
    elide_ = mode;
    update();
}

void FileTransferCellLabel::setDrawsBackground(bool draws, const QColor& color) {
    background_ = draws ? color : QColor(Qt::transparent);
    applyPalette();
}

void FileTransferCellLabel::applyPalette() {
    QPalette colors = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colors.setColor(group, QPalette::Text, textColor_);
        colors.setColor(group, QPalette::Base, background_);
        colors.setColor(group, QPalette::Window, Qt::transparent);
    }
    setPalette(colors);
    update();
}

QString FileTransferCellLabel::displayedText() const {
    if (elide_ == Qt::ElideNone)
        return text();
    return fontMetrics().elidedText(text(), elide_, contentsRect().width());
}

void FileTransferCellLabel::placeCentred(int x, int width, int cellHeight) {
    const int height = sizeHint().height();
    setGeometry(x, (cellHeight - height) / 2, std::max(0, width), height);
}

QSize FileTransferCellLabel::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(text()) + 4, metrics.height() + (hasFrame() ? 6 : 2)};
}

bool FileTransferCellLabel::event(QEvent* event) {
    // A label is not a control: presses select the row of the table under it.
    if (isReadOnly()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::ContextMenu:
            event->ignore();
            return false;
        default:
            break;
        }
    }
    return QLineEdit::event(event);
}

void FileTransferCellLabel::keyPressEvent(QKeyEvent* event) {
    const bool endsEdit = !isReadOnly() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
    // Ending the edit may take this field away: nothing of it is touched after.
    QLineEdit::keyPressEvent(event);
    // The field passes Return on once the edit has ended; the table under it would then open the row just renamed,
    // under its old name. The key is the edit's alone.
    if (endsEdit)
        event->accept();
}

void FileTransferCellLabel::paintEvent(QPaintEvent* event) {
    if (!isReadOnly()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (background_.alpha() > 0)
        painter.fillRect(rect(), background_);
    painter.setPen(textColor_);
    painter.setFont(font());
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    painter.drawText(contentsRect(), int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), displayedText());
}
