/*
 * Covers its parent with a centred column of turning image, status text and count-down, and keeps
 * presses from passing through. Every text change that leaves the count-down visible ends in a new
 * layout, because the column's width follows its widest part. The rotation is independent of the
 * texts: it starts either by a direct call or once, through a flag, at the next layer update.
 */
#include "Module/ControlDevice/View/SilentUpgrade/SilentUpgradeLoading.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Extension/RotatingImageView.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/LocalizedTable.h"

#include <QMouseEvent>
#include <algorithm>

namespace {

const ColorAsset& kBackground = Colors::color_silent_upgrade_bg;
const ColorAsset& kTip = Colors::B500;
const ColorAsset& kCountDown = Colors::color_silent_upgrade_count_donw;
constexpr int kCenterHeight = 110;
constexpr int kImage = 52;

CustomLabel* makeLabel(QWidget* parent, int size, const QColor& color) {
    auto* label = new CustomLabel(parent);
    label->setTextFont(appFont(size, QFont::Normal));
    label->setTextColor(color);
    label->setMaximumNumberOfLines(0);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

} // namespace

SilentUpgradeLoading::SilentUpgradeLoading(QWidget* parent)
    : BaseView(parent), centerView_(new BaseView(this)), loadingViewImage_(new RotatingImageView(centerView_)),
      tipText_(makeLabel(centerView_, 20, kTip.color())),
      countDownText_(makeLabel(centerView_, 16, kCountDown.color())) {
    setLayerBackgroundColor(kBackground.color());
    loadingViewImage_->setPixmap(assetImage("silent_upgrade_loading"));
    // Comes last because it lays out the image and both labels, which must exist by then.
    reset();
}

// Restores only the two texts and the count-down's visibility; the rotation, the start flag and
// the stored upgrade result keep their state.
void SilentUpgradeLoading::reset() {
    tipText_->setStringValue(QString::fromStdString(LocalizedTable::text("SilentUpgrade.updating")));
    countDownText_->setStringValue(QStringLiteral("20s"));
    countDownText_->show();
    layoutSubviews();
}

void SilentUpgradeLoading::startRotation() {
    // A second start while it turns is ignored, so a repeated show does not restart it.
    loadingViewImage_->startInfiniteRotation(1.0, true);
}

void SilentUpgradeLoading::stopRotation() {
    loadingViewImage_->stopInfiniteRotation();
}

void SilentUpgradeLoading::updateCountDown(std::optional<int> seconds, bool hide) {
    // A missing number hides the label just as the flag does. No layout follows, so the status
    // text keeps its place.
    if (hide || !seconds) {
        countDownText_->setStringValue({});
        countDownText_->hide();
        return;
    }
    // Late ticks are clamped: 7 shows as "7s" and -3 as "0s".
    countDownText_->setStringValue(QString::number(std::max(0, *seconds)) + QStringLiteral("s"));
    countDownText_->show();
    layoutSubviews();
}

void SilentUpgradeLoading::setTipText(const std::string& text) {
    tipText_->setStringValue(QString::fromStdString(text));
    layoutSubviews();
}

void SilentUpgradeLoading::updateLayer() {
    if (!needStartLoading)
        return;
    // Cleared before starting, so one request gives one start however many layer updates follow.
    needStartLoading = false;
    startRotation();
}

void SilentUpgradeLoading::layoutSubviews() {
    // The image's 52 is the lower bound, so short or empty texts cannot make the column narrower
    // than the image.
    const int width = std::max({tipText_->sizeHint().width(), countDownText_->sizeHint().width(), kImage});
    // In a view 300 high the column starts at (300 - 110) / 2 = 95. The image takes its first 52,
    // and the status text begins at 57 within it.
    centerView_->setGeometry((this->width() - width) / 2, (height() - kCenterHeight) / 2, width, kCenterHeight);
    loadingViewImage_->setGeometry((width - kImage) / 2, 0, kImage, kImage);
    const int tipHeight = tipText_->heightForWidth(width);
    tipText_->setGeometry(0, kImage + 5, width, tipHeight);
    countDownText_->setGeometry(0, kImage + 5 + tipHeight, width, countDownText_->sizeHint().height());
}

void SilentUpgradeLoading::mousePressEvent(QMouseEvent* event) {
    // Accepting the event stops Qt from handing the press on to the parent widget.
    event->accept();
}
