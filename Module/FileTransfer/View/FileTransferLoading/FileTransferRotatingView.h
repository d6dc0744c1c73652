#pragma once

#include "Common/UI/BaseView.h"

namespace Ruvane {
class ImageView;
}

// The base of the file-transfer overlays with a turning image: one turn a second about the image's centre, from
// the first paint after needStartLoading is set until stopped or taken out of its superview.
class FileTransferRotatingView : public BaseView {
public:
    static constexpr const char* kRotationKey = "rotationAnimation";
    static constexpr double kTurnDuration = 1.0;

    explicit FileTransferRotatingView(QWidget* parent = nullptr);

    bool needStartLoading = false;

    // Replaces a rotation already running.
    virtual void startLoading();
    void stopLoading();
    // Sets needStartLoading and asks for a paint.
    void restartLoading();
    [[nodiscard]] bool isLoading() const;
    // Keeps the view covering its current superview, through the superview's resizes.
    void pinToSuperviewEdges();

    void updateLayer() override;
    void removeFromSuperview() override;

protected:
    [[nodiscard]] virtual Ruvane::ImageView* rotatingImage() const = 0;
};
