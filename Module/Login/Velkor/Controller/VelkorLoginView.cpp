/*
 * Builds the sign-in page from hand-placed child widgets and draws its two kinds of button. A
 * click on the Google button goes to the model's handleGoogleLogin(), and the model answers
 * through its onLoadingChanged callback, which disables the button and is passed on to the
 * overlay. A click on a link hands a site path to the openURL function given at construction. The
 * buttons pick their colours from the style functions and blend between them with fades whose
 * values are read at paint time.
 */
#include "Module/Login/Velkor/Controller/VelkorLoginView.h"

#include "Extension/AppFont.h"
#include "Extension/QtHexColor.h"
#include "Module/Login/Velkor/ViewModel/VelkorLoginViewModel.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"
#include "Ruvane/KeyboardActivation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

QColor withAlpha(const char* hex, double alpha) {
    QColor color = hexColor(QString::fromLatin1(hex));
    color.setAlphaF(float(alpha));
    return color;
}

// Blends channel by channel, alpha included, so a translucent colour can fade into an opaque one.
// For example, white (255) to #EEEEEE (238) at t = 0.5 gives about 246 in each of red, green and
// blue.
QColor mix(const QColor& from, const QColor& to, double t) {
    return QColor::fromRgbF(
        float(Ruvane::lerp(from.redF(), to.redF(), t)), float(Ruvane::lerp(from.greenF(), to.greenF(), t)),
        float(Ruvane::lerp(from.blueF(), to.blueF(), t)), float(Ruvane::lerp(from.alphaF(), to.alphaF(), t)));
}

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(namedFont(u"PingFangSC-Regular", 12));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0, 153));
    label->setPalette(palette);
    return label;
}

} // namespace

QColor VelkorLoginView::GoogleButtonStyle::background(bool pressed) {
    return pressed ? hexColor(u"#EEEEEE") : QColor(Qt::white);
}

// Pressed wins over hovered: while the button is down the border has the same #EEEEEE as the
// pressed background and so merges with it.
QColor VelkorLoginView::GoogleButtonStyle::border(bool pressed, bool hovered) {
    if (pressed)
        return hexColor(u"#EEEEEE");
    return hovered ? withAlpha("#0B66DD", 0.3) : withAlpha("#757575", 0.45);
}

QColor VelkorLoginView::LinkButtonStyle::text(bool pressed, bool hovered) {
    if (pressed)
        return hexColor(u"#0B66DD");
    return hovered ? withAlpha("#3A7BFC", 0.8) : hexColor(u"#3A7BFC");
}

QColor VelkorLoginView::LinkButtonStyle::underline(bool pressed) {
    return pressed ? hexColor(u"#0B66DD") : withAlpha("#3A7BFC", 0.8);
}

// Pads the list so that build() can index parts 0 to 4 whatever the localized text holds. "a|b"
// becomes "a", "b" and three empty strings; a text with more than four bars keeps its extra parts,
// which build() does not read.
QStringList VelkorLoginView::agreementParts(const QString& text) {
    QStringList parts = text.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    while (parts.size() < kAgreementParts)
        parts.append(QString());
    return parts;
}

// The model must not be null, because build() asks it for its loading state. The callback holds a
// guarded pointer to the view since the model is shared and can outlive it. The model has one
// onLoadingChanged slot, so setting it here replaces whatever was there.
VelkorLoginView::VelkorLoginView(std::shared_ptr<VelkorLoginViewModel> model,
                                 std::function<void(const QString&)> openURL, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), openURL_(std::move(openURL)) {
    build();
    QPointer<VelkorLoginView> self(this);
    model_->onLoadingChanged = [self](bool loading) {
        if (self)
            self->loadingChanged(loading);
    };
}

// Takes the callback out of the shared model, which may live on after the page.
VelkorLoginView::~VelkorLoginView() {
    if (model_)
        model_->onLoadingChanged = nullptr;
}

void VelkorLoginView::build() {
    logo_ = new QLabel(this);
    logo_->setPixmap(assetImage("icon_login_logo"));
    logo_->adjustSize();

    googleButton_ = new GoogleButton(this);
    googleButton_->setText(QString::fromStdString(Localizable::VelkorLoginView::Google::Button::title()));
    // Read from the model directly, because the loading callback is installed only after build()
    // and reports later changes.
    googleButton_->setEnabled(!model_->isLoading());
    // Weak, so that the connection adds no further owner of the model; a click after the model is
    // gone does nothing.
    std::weak_ptr<VelkorLoginViewModel> weakModel = model_;
    connect(googleButton_, &QAbstractButton::clicked, this, [weakModel] {
        if (auto model = weakModel.lock())
            model->handleGoogleLogin();
    });

    // The parts fill three lines: part 0 alone, then parts 1, 2 and 3 side by side with part 2 as
    // the user agreement link, then part 4 as the privacy policy link. A translation has to keep
    // that order, or the links get the wrong words.
    const QStringList parts = agreementParts(QString::fromStdString(Localizable::VelkorLoginView::Agree::text()));
    agreement_ = new QWidget(this);
    auto* column = new QVBoxLayout(agreement_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* first = plainLabel(parts[0], agreement_);
    column->addWidget(first, 0, Qt::AlignLeft);
    auto* row = new QHBoxLayout;
    // The link's keyboard focus ring is drawn over the page, outside this layout: the words keep their 2 pt.
    row->setSpacing(2);
    row->setContentsMargins(0, 0, 0, 0);
    auto* second = plainLabel(parts[1], agreement_);
    userAgreementLink_ = new LinkButton(parts[2], agreement_);
    auto* fourth = plainLabel(parts[3], agreement_);
    row->addWidget(second, 0, Qt::AlignVCenter);
    row->addWidget(userAgreementLink_, 0, Qt::AlignVCenter);
    row->addWidget(fourth, 0, Qt::AlignVCenter);
    // Takes up the spare width, so the three pieces stay together at the left instead of spreading
    // over the row.
    row->addStretch(1);
    column->addLayout(row);
    privacyPolicyLink_ = new LinkButton(parts[4], agreement_);
    column->addWidget(privacyPolicyLink_, 0, Qt::AlignLeft);
    agreementLabels_ = {first, second, fourth};

    connect(userAgreementLink_, &QAbstractButton::clicked, this, [this] {
        if (openURL_)
            openURL_(QStringLiteral("/license/user-agreement.html"));
    });
    connect(privacyPolicyLink_, &QAbstractButton::clicked, this, [this] {
        if (openURL_)
            openURL_(QStringLiteral("/license/privacy-policy.html"));
    });

    // Raised above its siblings so that it covers the logo, the button and the agreement.
    overlay_ = new LoadingOverlay(this);
    overlay_->raise();
    layoutContent();
}

void VelkorLoginView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutContent();
}

// Places everything from the top down around the horizontal centre. The gaps round to 48 and 67,
// so with a logo of height h the button starts at 115 + h and the agreement at 115 + h + 40 + 24 =
// 179 + h. In a page 640 wide the button's left edge is 320 - 158 = 162. It uses all the child
// widgets, so build() calls it last.
void VelkorLoginView::layoutContent() {
    const int centreX = width() / 2;
    const QSize logoSize = logo_->sizeHint();
    int y = int(std::lround(kTopGap));
    logo_->setGeometry(centreX - logoSize.width() / 2, y, logoSize.width(), logoSize.height());
    y += logoSize.height() + int(std::lround(kLogoGap));
    googleButton_->setGeometry(centreX - kButtonWidth / 2, y, kButtonWidth, kButtonHeight);
    y += kButtonHeight + kAgreementGap;
    agreement_->setGeometry(centreX - kButtonWidth / 2, y, kButtonWidth, agreement_->sizeHint().height());
    overlay_->setGeometry(rect());
}

void VelkorLoginView::loadingChanged(bool loading) {
    googleButton_->setEnabled(!loading);
    overlay_->loadingChanged(loading);
}

void VelkorLoginView::PressableButton::keyPressEvent(QKeyEvent* event) {
    // animateClick() shows the button down for a moment and then emits clicked, so the press fade
    // is seen as with the mouse. Accepting the event keeps it from going on to the parent widget.
    // Other keys, Space among them, take the base class's way.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && Ruvane::isActivationKey(*event)) {
        animateClick();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

VelkorLoginView::GoogleButton::GoogleButton(QWidget* parent) : PressableButton(parent) {
    icon_ = assetImage("google_icon");
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFont(namedFont(u"PingFangSC-Semibold", 14));
    // Both signals only retarget the fade; each step of it repaints the button, and paintEvent()
    // reads the value reached.
    connect(this, &QAbstractButton::pressed, this,
            [this] { pressed_.animateTo(1, kPressFade, Ruvane::Timing::easeInEaseOut); });
    connect(this, &QAbstractButton::released, this,
            [this] { pressed_.animateTo(0, kPressFade, Ruvane::Timing::easeInEaseOut); });
}

// At either end of the fade the exact style colour is returned, and only the values between are
// blended.
QColor VelkorLoginView::GoogleButton::currentBackground() const {
    const double t = pressed_.value();
    if (t >= 1)
        return GoogleButtonStyle::background(true);
    return t <= 0 ? GoogleButtonStyle::background(false)
                  : mix(GoogleButtonStyle::background(false), GoogleButtonStyle::background(true), t);
}

// Only the press is faded here. A hover change swaps the unpressed colour at once, even in the
// middle of a press fade.
QColor VelkorLoginView::GoogleButton::currentBorder() const {
    const double t = pressed_.value();
    if (t >= 1)
        return GoogleButtonStyle::border(true, hovered_);
    return t <= 0 ? GoogleButtonStyle::border(false, hovered_)
                  : mix(GoogleButtonStyle::border(false, hovered_), GoogleButtonStyle::border(true, hovered_), t);
}

void VelkorLoginView::GoogleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen 1 wide is centred on its path, so the half-pixel inset puts the whole stroke inside
    // the widget and on full pixels.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(currentBorder(), 1));
    painter.setBrush(currentBackground());
    painter.drawRoundedRect(shape, 4, 4);

    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    // Icon box, gap and text are centred as one row. With a text 150 wide the row is 180, so in a
    // button 316 wide it starts at 68 and the text at 98. The icon's room is kept even when the
    // picture is missing.
    const int rowWidth = 20 + 10 + textWidth;
    const int left = (width() - rowWidth) / 2;
    if (!icon_.isNull()) {
        // Keeps the picture's proportions in the 20 by 20 box: a 40 by 20 icon becomes 20 by 10
        // and is centred in the box.
        const QSize fitted = icon_.size().scaled(20, 20, Qt::KeepAspectRatio);
        painter.drawPixmap(
            QRect(left + (20 - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(), fitted.height()),
            icon_);
    }
    painter.setPen(QColor(0, 0, 0, 230));
    painter.drawText(QRect(left + 30, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// The repaint has to be asked for here, since the border depends on hovered_ and no fade runs on
// hover.
void VelkorLoginView::GoogleButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void VelkorLoginView::GoogleButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

VelkorLoginView::LinkButton::LinkButton(const QString& text, QWidget* parent) : PressableButton(parent) {
    setText(text);
    setFont(namedFont(u"PingFangSC-Regular", 12));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

QSize VelkorLoginView::LinkButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // Room below the text for the underline, which hangs 8 points under the centre whatever the font's height.
    constexpr int kUnderlineReach = 2 * (8 + 1);
    // The underline needs 9 units below the centre, hence at least 18 in height. With a font
    // height of 14 the hint is max(16, 18) = 18, and the bar runs from 16.5 to 17.5, just inside
    // the widget.
    return {metrics.horizontalAdvance(text()), std::max(metrics.height() + 2, kUnderlineReach)};
}

void VelkorLoginView::LinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double hover = hover_.value();
    const bool down = isDown();
    // A press shows its colour at once, while hover is blended by the fade's progress. After a
    // release the look falls back to whatever the hover fade has reached.
    painter.setPen(down ? LinkButtonStyle::text(true, hovered_)
                        : mix(LinkButtonStyle::text(false, false), LinkButtonStyle::text(false, true), hover));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
    const double underline = down ? 1.0 : hover;
    if (underline > 0) {
        // A bar under the text: centred on the label and moved 8 pt down.
        painter.setOpacity(underline);
        // The painter's opacity multiplies the colour's own alpha: halfway through the hover fade
        // the bar is drawn at 0.5 x 0.8 = 0.4. The text is drawn before the opacity is set and so
        // is not dimmed by it.
        painter.fillRect(QRectF(0, height() / 2.0 + 8 - 0.5, width(), 1), LinkButtonStyle::underline(down));
    }
}

void VelkorLoginView::LinkButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    hover_.animateTo(1, kHoverFade, Ruvane::Timing::easeInEaseOut);
    update();
    QAbstractButton::enterEvent(event);
}

void VelkorLoginView::LinkButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    hover_.animateTo(0, kHoverFade, Ruvane::Timing::easeInEaseOut);
    update();
    QAbstractButton::leaveEvent(event);
}
