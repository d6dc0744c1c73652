#pragma once

#include "Common/UI/BaseView.h"

class CustomLabel;
class QSlider;
namespace Ruvane {
class ImageView;
}

// The volume row: this computer's output volume on a slider, set at once as it moves.
class FloatingBallVoiceCell final : public BaseView {
public:
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 22;

    explicit FloatingBallVoiceCell(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    [[nodiscard]] QSlider* slider() const { return slider_; }
    [[nodiscard]] QString iconName() const { return iconName_; }

    // 0 when it cannot be read.
    [[nodiscard]] static float getOutputVolume();
    static void setOutputVolume(float volume);
    void sliderValueChanged(int value);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setIcon(const QString& name);
    void layoutRow();

    Ruvane::ImageView* icon_;
    CustomLabel* title_;
    QSlider* slider_;
    QString iconName_;
};
