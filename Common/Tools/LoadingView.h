#pragma once

#include "Ruvane/Geometry.h"
#include "Ruvane/View.h"

class MyLabel;
namespace Ruvane {
class ImageView;
}

// The loading box: a rounded, shadowed box with a spinning image and an optional text under it.
class LoadingView : public Ruvane::View {
public:
    void layoutSubviews() override;
    static constexpr double kImageSide = 28;
    static constexpr double kTurnDuration = 0.7;
    static constexpr const char* kRotationKey = "rotation360";

    explicit LoadingView(QWidget* parent = nullptr);

    [[nodiscard]] Ruvane::ImageView* imageView() const { return imageView_; }
    [[nodiscard]] MyLabel* label() const { return label_; }

    virtual void setupStyle();
    // Without text the image is centred and the label hangs right under it; with text the image sits 15 pt below
    // the top and the text 2 pt under the image.
    void setTextLayout(bool withText);

    struct Layout {
        Ruvane::Rect image;
        Ruvane::Rect label;
    };
    // Frames inside a box of the given size, top-down.
    [[nodiscard]] static Layout layoutFor(Ruvane::Size box, bool withText, Ruvane::Size labelSize);

    // Starts the image turning, once.
    void updateLayer() override;
    void removeFromSuperview() override;

private:
    void applyLayout();

    Ruvane::ImageView* imageView_;
    MyLabel* label_;
    bool withText_ = false;
};
