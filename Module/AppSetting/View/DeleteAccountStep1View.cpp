/*
 * Shows the terms in a scroll box of fixed height and enables the next button once a marker laid
 * after the text has come into view. Scroll bar signals and the queued checks after a showing or a
 * reset all lead to checkScrolledToBottom(), which sets a flag that stays set until reset() clears
 * it. That flag decides both the look of the next button and whether its click calls onNext_. Both
 * callbacks are called without a check for empty, so the creator must supply them.
 */
#include "Module/AppSetting/View/DeleteAccountStep1View.h"

#include "Extension/AppFont.h"
#include "Module/AppSetting/View/SettingStyle.h"
#include "Module/AppSetting/ViewModel/DeleteAccountViewModel.h"
#include "Resources/Localizable.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel* textLabel(const std::string& text, int size, QFont::Weight weight, const char* color, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // As tall as its lines: the room the step does not need goes above and below the stack, not between texts.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A fresh policy starts without height-for-width. Without it the layout would not ask how tall
    // the wrapped text becomes at the label's actual width.
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    label->setFont(appFont(size, weight));
    label->setStyleSheet("color:" + assetColorName(color) + ";background:transparent;");
    return label;
}

// Home and End go to the text's first and last line, as in any scrolling text of the platform.
class TermsScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    // Moving the bar emits valueChanged, so reaching the last line with End counts as scrolling
    // there. With a modifier held, both keys go to the base class like the rest.
    void keyPressEvent(QKeyEvent* event) override {
        QScrollBar* bar = verticalScrollBar();
        if (event->key() == Qt::Key_Home && event->modifiers() == Qt::NoModifier)
            bar->setValue(bar->minimum());
        else if (event->key() == Qt::Key_End && event->modifiers() == Qt::NoModifier)
            bar->setValue(bar->maximum());
        else
            QScrollArea::keyPressEvent(event);
    }
};

} // namespace

DeleteAccountStep1View::DeleteAccountStep1View(std::function<void()> onNext, std::function<void()> onCancel,
                                               QWidget* parent)
    : QWidget(parent), onNext_(std::move(onNext)), onCancel_(std::move(onCancel)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 0);
    column->setSpacing(0);
    // This stretch and the one at the end of the column share the spare height, which centres the
    // stack vertically.
    column->addStretch();
    column->addWidget(
        textLabel(Localizable::Velkor::Account::Delete::Alert::title(), 17, QFont::DemiBold, "Black_90", this));
    column->addSpacing(8);
    column->addWidget(
        textLabel(Localizable::Velkor::Account::Delete::Step1::text1(), 13, QFont::Normal, "Black_60", this));
    column->addSpacing(2);
    column->addWidget(
        textLabel(Localizable::Velkor::Account::Delete::Step1::text2(), 13, QFont::Normal, "Black_60", this));
    column->addSpacing(20);
    auto* heading =
        textLabel(Localizable::Velkor::Account::Delete::Step1::text3(), 14, QFont::DemiBold, "Black_90", this);
    heading->setMaximumHeight(20);
    column->addWidget(heading);
    column->addSpacing(10);

    terms_ = new TermsScrollArea(this);
    terms_->setObjectName("terms");
    // The first stop of the keys: the terms pane is known by the heading above it.
    terms_->setAccessibleName(heading->text());
    // The same constant is handed to hasReachedTermsEnd(), so the box and the check have to keep
    // using one value.
    terms_->setFixedHeight(int(kScrollViewHeight));
    terms_->setWidgetResizable(true);
    // The selector limits the border and fill to the box itself; a bare rule would also reach the
    // widgets inside it.
    terms_->setStyleSheet("#terms{background:" + assetColorName("Black_2") + ";border:1px solid " +
                          assetColorName("Black_6") + ";border-radius:6px;}");
    auto* content = new QWidget(terms_);
    content->setStyleSheet("background:transparent;");
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);
    auto* text =
        textLabel(Localizable::Velkor::Account::Delete::Step1::text4(), 13, QFont::Normal, "Black_60", content);
    // The padding belongs to the label, so the marker lies below it and the bottom 10 pixels must
    // be scrolled past as well.
    text->setContentsMargins(10, 10, 10, 10);
    contentColumn->addWidget(text);
    marker_ = new QWidget(content);
    marker_->setFixedHeight(1);
    contentColumn->addWidget(marker_);
    terms_->setWidget(content);
    connect(terms_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { checkScrolledToBottom(); });
    // A new width re-wraps the text and can change the range while the value stays put, so
    // valueChanged alone would miss it.
    connect(terms_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { checkScrolledToBottom(); });
    column->addWidget(terms_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    cancel_ = new QPushButton(QString::fromStdString(Localizable::Alert::no()), this);
    cancel_->setFixedSize(72, 25);
    cancel_->setFont(appFont(13));
    cancel_->setStyleSheet("QPushButton{color:" + assetColorName("Black_85") + ";background:white;border:1px solid " +
                           assetColorName("Black_15") + ";border-radius:5px;}");
    connect(cancel_, &QPushButton::clicked, this, [this] { onCancel_(); });
    // Shown as written: an ampersand in the text is not a keyboard mnemonic.
    next_ = new QPushButton(QString::fromStdString(Localizable::confirmAndNext()).replace('&', "&&"), this);
    next_->setFixedSize(119, 25);
    next_->setFont(appFont(13));
    // A disabled button emits no clicks; the flag is tested again here so that the step depends on
    // it and not on the button's state alone.
    connect(next_, &QPushButton::clicked, this, [this] {
        if (hasScrolledToBottom_)
            onNext_();
    });
    buttons->addWidget(cancel_);
    buttons->addWidget(next_);
    auto* row = new QWidget(this);
    row->setFixedHeight(60);
    row->setLayout(buttons);
    column->addWidget(row);
    column->addStretch();
    updateNextButton();
}

// Clears the flag before moving the bar, since the move can run the check at once through
// valueChanged.
void DeleteAccountStep1View::reset() {
    hasScrolledToBottom_ = false;
    terms_->verticalScrollBar()->setValue(0);
    updateNextButton();
    // When the bar is already at the top, setValue(0) emits nothing, so this queued check is what
    // handles terms short enough to need no scrolling.
    QTimer::singleShot(0, this, [this] { checkScrolledToBottom(); });
}

// The check is queued because the layout may not have settled during the show event, and the
// marker's position would then be out of date. With the view as context, the timer does nothing
// once the view is destroyed.
void DeleteAccountStep1View::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QTimer::singleShot(0, this, [this] { checkScrolledToBottom(); });
}

void DeleteAccountStep1View::checkScrolledToBottom() {
    if (hasScrolledToBottom_ || !terms_->widget())
        return;
    // The marker's bottom edge in the box's own coordinates.
    const QPoint inBox = marker_->mapTo(terms_->viewport(), QPoint(0, marker_->height()));
    // With content 400 pixels tall, the marker's bottom edge is at y 400 before any scrolling and
    // at y 142 after scrolling by 258, which equals the box height passed here.
    if (DeleteAccountViewModel::hasReachedTermsEnd(double(inBox.y()), kScrollViewHeight)) {
        // updateNextButton() reads the flag, so it is set first. Scrolling back up does not clear
        // it.
        hasScrolledToBottom_ = true;
        updateNextButton();
    }
}

// The style sheet's plain rule covers the disabled state too, so the dimmed look has to be set by
// hand along with the enabled flag.
void DeleteAccountStep1View::updateNextButton() {
    next_->setEnabled(hasScrolledToBottom_);
    next_->setStyleSheet(
        hasScrolledToBottom_
            ? QString("QPushButton{color:white;background:#007AFF;border:1px solid %1;border-radius:6px;}")
                  .arg(assetColorName("Black_6"))
            : QString("QPushButton{color:rgba(0,0,0,64);background:white;border:1px solid "
                      "%1;border-radius:6px;}")
                  .arg(assetColorName("Black_6")));
}
