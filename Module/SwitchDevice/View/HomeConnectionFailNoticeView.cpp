/*
 * Paints the notice as a rounded gradient card and swaps a retry button with a spinner box in the
 * same place. Assigning state alone changes nothing on screen: applyState must follow. A click on
 * retry does both and then runs retryClickCallBack. The count-down and the hint are pushed in from
 * outside, and resizeEvent computes the positions from the current size.
 */
#include "Module/SwitchDevice/View/HomeConnectionFailNoticeView.h"

#include "Common/UI/MyLabel.h"
#include "Common/UI/SpinningIndicator.h"
#include "Extension/AppFont.h"
#include "Extension/QtHexColor.h"
#include "Module/SwitchDevice/SwitchDeviceConnectionNotice.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// Makes a white label; lines caps the wrapping, at 2 for the title and hint and 1 for the
// spinner's text.
MyLabel* label(QWidget* parent, const QFont& font, int lines) {
    auto* made = new MyLabel(parent);
    made->setTextFont(font);
    made->setTextColor(Colors::White.color());
    made->setMaximumNumberOfLines(lines);
    return made;
}

} // namespace

HomeConnectionFailNoticeView::HomeConnectionFailNoticeView(QWidget* parent) : BaseView(parent) {
    using State = Ruvane::MacButton::State;
    errorBgView_ = new Ruvane::ImageView(assetImage("pic_network_error_bg"), this);
    mainTitleLabel_ = label(this, appFont(15, QFont::DemiBold), 2);
    mainTitleLabel_->setStringValue(QString::fromStdString(Localizable::Common::Error::Connection::server()));
    subTitleLabel_ = label(this, appFont(12), 2);
    connectButton_ = new Ruvane::MacButton(this);
    connectButton_->setBorder(Colors::White_70.color(), 1);
    connectButton_->setCornerRadius(4);
    connectButton_->setButtonFont(appFont(13));
    connectButton_->setTitleColor(Colors::White.color(), State::normal);
    connectButton_->setTitleColor(Colors::White_80.color(), State::hover);
    connectButton_->setTitleColor(Colors::White_70.color(), State::active);
    connectButton_->setObjectName("retryConnection");
    connectButton_->addTarget(this, [this](Ruvane::MacButton&) { clickRetryConnectionButton(); });
    loadingView_ = new BaseView(this);
    loadingView_->setBorder(Colors::White_70.color(), 1);
    loadingView_->setCornerRadius(4);
    loading_ = new SpinningIndicator(loadingView_, SpinningIndicator::kSmallSide);
    loadingTitle_ = label(loadingView_, appFont(13), 1);
    loadingTitle_->setStringValue(QString::fromStdString(Localizable::Common::Error::Connection::connecting()));
    // Matches the initial error state, so the constructor needs no applyState call.
    loadingView_->hide();
    setHint(QString::fromStdString(Localizable::Common::Error::Connection::check()));
    updateCountDown(SwitchDeviceConnectionNotice::kFirstCountDown);
}

void HomeConnectionFailNoticeView::applyState() {
    switch (state) {
    case SpiltHomeConnectionState::connecting:
        loadingView_->show();
        connectButton_->hide();
        loading_->startAnimation();
        break;
    case SpiltHomeConnectionState::error:
        loadingView_->hide();
        connectButton_->show();
        loading_->stopAnimation();
        break;
    // Normal touches neither box, so the last look stays until connecting or error is applied.
    case SpiltHomeConnectionState::normal:
        break;
    }
}

// Works while the button is hidden too, so its title is current when the error state brings it
// back.
void HomeConnectionFailNoticeView::updateCountDown(int64_t seconds) {
    connectButton_->setTitle(QString::fromStdString(SwitchDeviceConnectionNotice::countDownTitle(seconds)),
                             Ruvane::MacButton::State::normal);
    connectButton_->setButtonState(Ruvane::MacButton::State::normal);
    connectButton_->update();
}

void HomeConnectionFailNoticeView::setHint(const QString& text) {
    subTitleLabel_->setStringValue(text);
}

void HomeConnectionFailNoticeView::clickRetryConnectionButton() {
    // The spinner appears before the callback runs, so a callback that applies another state has
    // the last word.
    state = SpiltHomeConnectionState::connecting;
    applyState();
    if (retryClickCallBack)
        retryClickCallBack();
}

void HomeConnectionFailNoticeView::draw(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, hexColor(u"#FF5667"));
    gradient.setColorAt(1, hexColor(u"#FF6F7E"));
    QPainterPath path;
    // The half-pixel inset centres the 1-pixel outline on the edge pixels; without it, half of the
    // stroke would fall outside the widget and be cut off.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.fillPath(path, gradient);
    painter.setPen(QPen(Colors::Black_15.color(), 1));
    painter.drawPath(path);
}

void HomeConnectionFailNoticeView::resizeEvent(QResizeEvent* event) {
    BaseView::resizeEvent(event);
    const int w = width();
    // Qualified because the class's own constant named height hides the inherited function.
    const int h = QWidget::height();
    // Sits in the bottom right corner and, being created first, lies below the other children.
    errorBgView_->setGeometry(w - 88, h - 88, 88, 88);
    // The title wraps to a second line when it must; the hint follows it.
    const auto linesHeight = [](const QFont& font, const QString& text, int width) {
        // Estimates the wrapped height from the unwrapped text width. Text 300 wide in a width of
        // 200 gives ceil(1.5) = 2 lines, and 500 wide gives 3, capped at 2. Empty text still
        // counts as one line, and the inner max(1, width) avoids dividing by zero or a negative
        // width.
        const QFontMetrics metrics(font);
        const int lines = std::min(2, int(std::ceil(metrics.horizontalAdvance(text) / double(std::max(1, width)))));
        return std::max(1, lines) * metrics.lineSpacing();
    };
    const int titleHeight = linesHeight(appFont(15, QFont::DemiBold), mainTitleLabel_->stringValue(), w - 12);
    mainTitleLabel_->setGeometry(12, 9, w - 12, titleHeight);
    const int hintTop = 9 + titleHeight;
    // The hint gets what is left above the button, less a gap of 2. With a height of 110 and a
    // title 20 high, it starts at 29 and is 43 high, ending at 72, while the button starts at 74.
    subTitleLabel_->setGeometry(12, hintTop, w - 12, std::max(0, h - 12 - 24 - 2 - hintTop));
    connectButton_->setGeometry(12, h - 12 - 24, 118, 24);
    loadingView_->setGeometry(connectButton_->geometry());
    const int spinner = loading_->width();
    loading_->move(20, (24 - spinner) / 2);
    // Coordinates here are relative to the spinner box, which is 118 wide. A spinner 16 wide puts
    // the text at 39 with a width of 79, ending at the box's right edge.
    loadingTitle_->setGeometry(20 + spinner + 3, 3, 118 - 20 - spinner - 3, 18);
}
