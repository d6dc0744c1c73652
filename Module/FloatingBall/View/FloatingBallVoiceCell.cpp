#include "Module/FloatingBall/View/FloatingBallVoiceCell.h"

#include "Common/Log/Log.h"
#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Platform/AudioOutput.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/ImageView.h"

#include <QSlider>
#include <cmath>

FloatingBallVoiceCell::FloatingBallVoiceCell(QWidget* parent)
    : BaseView(parent), icon_(new Ruvane::ImageView(this)), title_(new CustomLabel(this)),
      slider_(new QSlider(Qt::Horizontal, this)) {
    setWantsLayer(true);
    setCornerRadius(4);
    setIcon("control_icon_sound_mini");
    title_->setTextFont(appFont(13));
    title_->setTextColor(Colors::color_setting_title.color());
    slider_->setRange(0, 100);
    slider_->setValue(50);
    slider_->setTracking(true);
    QObject::connect(slider_, &QSlider::valueChanged, this, [this](int value) { sliderValueChanged(value); });
    setFixedSize(kWidth, kHeight);
    layoutRow();
}

void FloatingBallVoiceCell::setTitle(const QString& title) {
    title_->setStringValue(title);
    layoutRow();
}

void FloatingBallVoiceCell::setIcon(const QString& name) {
    iconName_ = name;
    icon_->setImage(assetImage(name));
}

void FloatingBallVoiceCell::resizeEvent(QResizeEvent* event) {
    BaseView::resizeEvent(event);
    layoutRow();
}

void FloatingBallVoiceCell::layoutRow() {
    const int h = height();
    icon_->setGeometry(5, (h - 18) / 2, 18, 18);
    const int titleWidth = title_->sizeHint().width();
    title_->setGeometry(5 + 18 + 4, (h - 20) / 2, titleWidth, 20);
    const int left = title_->geometry().right() + 1 + 16;
    const int sliderHeight = std::min(h, slider_->sizeHint().height());
    slider_->setGeometry(left, (h - sliderHeight) / 2, std::max(0, width() - 20 - left), sliderHeight);
}

void FloatingBallVoiceCell::showEvent(QShowEvent* event) {
    BaseView::showEvent(event);
    // The slider follows the system's volume each time the menu opens, without setting it back.
    const QSignalBlocker quiet(slider_);
    slider_->setValue(int(std::lround(100 * getOutputVolume())));
}

float FloatingBallVoiceCell::getOutputVolume() {
    const auto output = AudioOutput::shared();
    const auto volume = output ? output->volume() : std::nullopt;
    return volume.value_or(0.0f);
}

void FloatingBallVoiceCell::setOutputVolume(float volume) {
    const auto output = AudioOutput::shared();
    if (!output || !output->setVolume(volume))
        Log::info("设置音量失败");
}

void FloatingBallVoiceCell::sliderValueChanged(int value) {
    const float volume = float(value) / 100.0f;
    setOutputVolume(volume);
    setIcon(volume == 0.0f ? "control_icon_sound_close" : "control_icon_sound_mini");
}
