#include "Module/ApplicationList/View/ApplictaionSearchTirpsCell.h"

#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Extension/QtHexColor.h"
#include "Module/ApplicationList/View/ApplicationListProtocol.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"

#include <QEvent>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

using ButtonState = Ruvane::MacButtonState;

namespace {

constexpr int kTextTop = 72;
constexpr int kButtonTop = 100;
constexpr int kButtonHeight = 28;
constexpr int kButtonPadding = 28;
constexpr int kSideMargin = 16;
constexpr int kTextGap = 8;

} // namespace

ApplictaionSearchTirpsCell::ApplictaionSearchTirpsCell(QWidget* parent) : BaseView(parent) {
    setupViews();
}

void ApplictaionSearchTirpsCell::setupViews() {
    topTirpsText_ = new MyLabel(this);
    topTirpsText_->setTextFont(appFont(13, QFont::Normal));
    topTirpsText_->setTextColor(Colors::color_application_list_bottom_tirps.color());
    topTirpsText_->setAlignment(Qt::AlignHCenter);
    topTirpsText_->setStringValue(QString::fromStdString(Localizable::Application::Search::noFindGameOrApp()));

    const QString title = QString::fromStdString(Localizable::Application::enterRemoteDesktop());
    const QFont font = appFont(14, QFont::Normal);
    goToDesktopText_ = new Ruvane::MacButton(this);
    goToDesktopText_->setAutoSetHeight(false);
    goToDesktopText_->setButtonFont(font);
    goToDesktopText_->setAlignment(Qt::AlignHCenter);
    goToDesktopText_->setTitle(title, ButtonState::normal);
    goToDesktopText_->setTitleColor(Colors::color_application_list_bottom_goto_destop.color(), ButtonState::normal);
    goToDesktopText_->setBackgroundColor(Qt::white, ButtonState::normal);
    goToDesktopText_->setBackgroundColor(colorWithAlpha(hexColor(u"#E0E2E7"), 0.9), ButtonState::hover);
    goToDesktopText_->setBackgroundColor(colorWithAlpha(hexColor(u"#C6C9CE"), 0.9), ButtonState::active);
    goToDesktopText_->setCornerRadius(4);
    goToDesktopText_->setBorder(hexColor(u"#D0D2D6"), 1);
    goToDesktopText_->addTarget(this, &ApplictaionSearchTirpsCell::goToDestop);
    goToDesktopText_->installEventFilter(this);
    // Measured once: the button is as wide as its title and a margin.
    buttonWidth_ = int(std::ceil(QFontMetricsF(font).horizontalAdvance(title))) + kButtonPadding;
    resize(width(), kHeight);
}

void ApplictaionSearchTirpsCell::layoutSubviews() {
    const int textWidth = std::min(topTirpsText_->sizeHint().width(), std::max(0, width() - 2 * kSideMargin));
    topTirpsText_->setGeometry((width() - textWidth) / 2, kTextTop, textWidth,
                               topTirpsText_->heightForWidth(textWidth));
    // A tip that wraps onto more lines pushes the button down rather than running under it.
    const int buttonTop = std::max(kButtonTop, topTirpsText_->geometry().bottom() + 1 + kTextGap);
    goToDesktopText_->setGeometry((width() - buttonWidth_) / 2, buttonTop, buttonWidth_, kButtonHeight);
}

bool ApplictaionSearchTirpsCell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == goToDesktopText_) {
        if (event->type() == QEvent::Enter)
            goToDesktopText_->setBorder(QColor::fromRgbF(0, 0, 0, 0.2f), 1);
        else if (event->type() == QEvent::Leave)
            goToDesktopText_->setBorder(hexColor(u"#D0D2D6"), 1);
    }
    return BaseView::eventFilter(watched, event);
}

void ApplictaionSearchTirpsCell::goToDestop() {
    if (delegate)
        delegate->goToDesktop();
}
