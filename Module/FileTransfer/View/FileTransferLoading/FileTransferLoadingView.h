#pragma once

#include "Module/FileTransfer/View/FileTransferLoading/FileTransferRotatingView.h"

class MyLabel;

// The overlay over the whole window content while the window waits: a turning image over a text.
class FileTransferLoadingView : public FileTransferRotatingView {
public:
    static constexpr double kImageSide = 32;
    static constexpr double kLabelGap = 8;

    explicit FileTransferLoadingView(QWidget* parent = nullptr);

    // Replaces `current` (taken out of its superview and deleted later) with a new overlay in front of `root`'s
    // other views, covering it and showing the text; it turns from its first paint.
    [[nodiscard]] static FileTransferLoadingView* showCenterLoading(QWidget* root, FileTransferLoadingView* current,
                                                                    const QString& text);

    [[nodiscard]] Ruvane::ImageView* imageView() const { return imageView_; }
    [[nodiscard]] MyLabel* label() const { return label_; }
    [[nodiscard]] BaseView* centerView() const { return centerView_; }
    // Shows the text and turns again from the next paint.
    void updateLoadingText(const QString& text);

    void layoutSubviews() override;

protected:
    [[nodiscard]] Ruvane::ImageView* rotatingImage() const override { return imageView_; }

private:
    Ruvane::ImageView* imageView_;
    MyLabel* label_;
    BaseView* centerView_;
};
