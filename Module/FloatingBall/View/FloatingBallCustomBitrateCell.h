#pragma once

#include "Common/UI/BaseView.h"
#include "Module/FloatingBall/FloatingBallMenuItemData.h"

#include <QPointer>
#include <functional>
#include <optional>
#include <string>

class CustomLabel;
class FinalValueSliderCell;
class QSlider;
namespace Ruvane {
class ImageView;
}

// The custom-bitrate row: a switch line that turns custom bitrate on and a slider of 1 to 500 Mbit/s. It keeps no
// setting; each choice goes out through the closures the menu sets.
class FloatingBallCustomBitrateCell final : public BaseView {
public:
    static constexpr int kWidth = 282;
    static constexpr int kHeight = 60;
    // The slider's integer steps per unit of position.
    static constexpr int kSliderSteps = 10000;

    explicit FloatingBallCustomBitrateCell(QWidget* parent = nullptr);

    std::function<bool(bool showUpgrade)> checkVersion;
    std::function<void(FloatingBallMenuItem)> customBitrateChange;
    std::function<void(FloatingBallMenuItem)> switchCustomBitrateChange;

    void update(const std::optional<std::string>& deviceIdentify, std::optional<std::int64_t> value,
                std::optional<bool> isEnable);
    void setLookState(int state);

    [[nodiscard]] bool userEnable() const { return userEnable_; }
    [[nodiscard]] std::int64_t userValue() const { return userValue_; }
    [[nodiscard]] QSlider* slider() const { return slider_; }
    [[nodiscard]] QWidget* hoverView() const { return hoverView_; }
    [[nodiscard]] QString nowValueText() const;
    [[nodiscard]] bool isCheckIconVisible() const;
    // What the slider reports as the user drags and releases it.
    void sliderValueChanged(double progress);
    void sliderEndTracking(double progress);
    [[nodiscard]] bool sliderCanTrack();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutRow();
    void switchOn();

    // The value text at its widest, "500/500Mbps".
    int widestValueWidth_ = 0;
    std::optional<std::string> deviceIdentify_;
    bool userEnable_ = false;
    std::int64_t userValue_ = 30;
    bool inMouseDown_ = false;
    BaseView* backgroud_;
    BaseView* hoverView_;
    Ruvane::ImageView* checkIcon_;
    CustomLabel* switchTitle_;
    BaseView* lineView_;
    BaseView* line_;
    CustomLabel* valueTitle_;
    QSlider* slider_;
    FinalValueSliderCell* sliderCell_;
    CustomLabel* nowValue_;
};
