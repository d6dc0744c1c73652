#pragma once

#include "Common/UI/BaseView.h"

namespace Ruvane {
class ImageView;
}

// The overlay over the remote table while its listing loads: a turning image on a half-white ground. It starts
// turning at its first paint after needStartLoading is set.
class FileTransferTableLoadingView : public BaseView {
public:
    static constexpr double kImageSide = 32;

    explicit FileTransferTableLoadingView(QWidget* parent = nullptr);

    bool needStartLoading = false;
    [[nodiscard]] Ruvane::ImageView* imageView() const { return imageView_; }

    void startLoading();
    void stopLoading();
    // Sets needStartLoading and asks for a paint.
    void restartLoading();

    void updateLayer() override;
    void layoutSubviews() override;
    void removeFromSuperview() override;

private:
    Ruvane::ImageView* imageView_;
};
