#include "Module/Home/View/RemoteHelp/RemoteHelpInputTextField.h"

#include "Common/UI/HoverTracking.h"
#include "Extension/AppFont.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/MacButton.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr double kCornerRadius = 8;

Ruvane::MacButton* imageButton(QWidget* parent, const char* normal, const char* hover, const char* active,
                               bool sameWhenSelected) {
    auto* button = new Ruvane::MacButton(parent);
    using State = Ruvane::MacButton::State;
    const auto set = [button, sameWhenSelected](const char* name, State state, State selected) {
        const QPixmap image = assetImage(QString::fromLatin1(name));
        button->setImage(image, state, Ruvane::ImagePosition::imageOnly);
        if (sameWhenSelected)
            button->setImage(image, selected, Ruvane::ImagePosition::imageOnly);
    };
    set(normal, State::normal, State::selected);
    set(hover, State::hover, State::selected | State::hover);
    set(active, State::active, State::selected | State::active);
    const QPixmap sized = assetImage(QString::fromLatin1(normal));
    button->setFixedSize(sized.deviceIndependentSize().toSize());
    // An arrow over the buttons, not the field's text cursor.
    button->setCursor(Qt::ArrowCursor);
    return button;
}

} // namespace

RemoteHelpInputTextField::RemoteHelpInputTextField(QWidget* parent) : CommonTextFiled(parent) {
    hover_ = new HoverTracking(this, TrackingActivation::inActiveApp, [this] { update(); });
    setupUI();
}

void RemoteHelpInputTextField::setupUI() {
    setFont(appFont(18, QFont::Medium));
    setFrame(false);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAutoFillBackground(false);
    resetColours();
    setMouseTracking(true);
    onFocusChange = [this](bool focused) {
        focused_ = focused;
        update();
    };
    historyButton_ = imageButton(this, "home_share_icon_history_normal", "home_share_icon_history_hover",
                                 "home_share_icon_history_avitve", true);
    historyButton_->addTarget(this, &RemoteHelpInputTextField::clickHistoryButton);
    historyButton_->hide();
    cleanButton_ = imageButton(this, "home_share_icon_clean_normal", "home_share_icon_clean_hover",
                               "home_share_icon_clean_active", false);
    cleanButton_->addTarget(this, &RemoteHelpInputTextField::clearText);
    cleanButton_->hide();
    QObject::connect(this, &QLineEdit::textChanged, this,
                     [this](const QString& text) { cleanButton_->setHidden(text.isEmpty()); });
    placeButtons();
    applyCell();
}

QRect RemoteHelpInputTextField::textFrame() const {
    return cell_.adjustedTextFrame(rect(), QFontMetrics(font()).height());
}

void RemoteHelpInputTextField::applyCell() {
    const QRect frame = textFrame();
    setTextMargins(frame.left(), frame.top(), width() - frame.right() - 1, height() - frame.bottom() - 1);
}

void RemoteHelpInputTextField::placeButtons() {
    int right = width() - kButtonInset;
    historyButton_->setVisible(isShowHistoryButton_);
    if (isShowHistoryButton_) {
        historyButton_->move(right - historyButton_->width(), (height() - historyButton_->height()) / 2);
        right = historyButton_->x() - kButtonInset;
    }
    cleanButton_->move(right - cleanButton_->width(), (height() - cleanButton_->height()) / 2);
}

void RemoteHelpInputTextField::setHistoryButton(bool hidden) {
    isShowHistoryButton_ = !hidden;
    cell_.isShowHistoryButton = isShowHistoryButton_;
    placeButtons();
    applyCell();
}

void RemoteHelpInputTextField::clearText() {
    // Setting the text also forgets the undo history: nothing to undo back to.
    setText(QString());
    cleanButton_->hide();
}

void RemoteHelpInputTextField::clickHistoryButton(Ruvane::MacButton* sender) {
    if (didClickHistoryButton)
        didClickHistoryButton(sender);
}

void RemoteHelpInputTextField::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(focused_ ? QPen(Colors::color_primary_normal.color(), 1) : Qt::NoPen);
        painter.setBrush(hover_->isHovered() ? Colors::N500.color() : Colors::N600.color());
        painter.drawRoundedRect(box, kCornerRadius, kCornerRadius);
    }
    CommonTextFiled::paintEvent(event);
}

void RemoteHelpInputTextField::resizeEvent(QResizeEvent* event) {
    CommonTextFiled::resizeEvent(event);
    placeButtons();
    applyCell();
}

void RemoteHelpInputTextField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        if (didPressReturn)
            didPressReturn();
        return;
    }
    CommonTextFiled::keyPressEvent(event);
}

bool RemoteHelpInputTextField::isHovered() const {
    return hover_->isHovered();
}

void RemoteHelpInputTextField::enterEvent(QEnterEvent* event) {
    CommonTextFiled::enterEvent(event);
    if (hover_->enter())
        update();
}

void RemoteHelpInputTextField::leaveEvent(QEvent* event) {
    CommonTextFiled::leaveEvent(event);
    if (hover_->leave())
        update();
}

void RemoteHelpInputTextField::textDidBeginEditing() {
    CommonTextFiled::textDidBeginEditing();
    resetColours();
}

void RemoteHelpInputTextField::textDidEndEditing() {
    CommonTextFiled::textDidEndEditing();
    resetColours();
}

void RemoteHelpInputTextField::resetColours() {
    // The rounded background is painted here; the line edit itself stays clear.
    QPalette p = palette();
    p.setColor(QPalette::Text, Colors::N100.color());
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Window, Qt::transparent);
    setPalette(p);
}
