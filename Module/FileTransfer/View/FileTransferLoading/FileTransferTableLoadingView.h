#pragma once

#include "Module/FileTransfer/View/FileTransferLoading/FileTransferRotatingView.h"

// The overlay over the remote table while its listing loads: a turning image on a half-white ground.
class FileTransferTableLoadingView : public FileTransferRotatingView {
public:
    static constexpr double kImageSide = 32;

    explicit FileTransferTableLoadingView(QWidget* parent = nullptr);

    [[nodiscard]] Ruvane::ImageView* imageView() const { return imageView_; }

    void layoutSubviews() override;

protected:
    [[nodiscard]] Ruvane::ImageView* rotatingImage() const override { return imageView_; }

private:
    Ruvane::ImageView* imageView_;
};
