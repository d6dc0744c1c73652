#pragma once

#include "Common/UI/BaseView.h"

class MyLabel;
namespace Ruvane {
class ImageView;
}

// The overlay over the whole window content while the window waits: a turning image over a text. It starts
// turning at its first paint after needStartLoading is set.
class FileTransferLoadingView : public BaseView {
public:
    static constexpr double kImageSide = 32;
    static constexpr double kLabelGap = 8;

    explicit FileTransferLoadingView(QWidget* parent = nullptr);

    // Replaces `current` (taken out of its parent and deleted later) with a new overlay in front of `root`'s other
    // views, covering it and showing the text; it turns from its first paint.
    [[nodiscard]] static FileTransferLoadingView* showCenterLoading(QWidget* root, FileTransferLoadingView* current,
                                                                    const QString& text);

    bool needStartLoading = true;
    [[nodiscard]] Ruvane::ImageView* imageView() const { return imageView_; }
    [[nodiscard]] MyLabel* label() const { return label_; }
    [[nodiscard]] BaseView* centerView() const { return centerView_; }

    void startLoading();
    void stopLoading();
    // Sets needStartLoading and asks for a paint.
    void restartLoading();

    void updateLayer() override;
    void layoutSubviews() override;
    void removeFromSuperview() override;

private:
    Ruvane::ImageView* imageView_;
    MyLabel* label_;
    BaseView* centerView_;
};
