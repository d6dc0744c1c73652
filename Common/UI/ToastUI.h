#pragma once

#include "Common/UI/ToastLevel.h"
#include "Ruvane/Geometry.h"
#include "Ruvane/View.h"

#include <functional>
#include <limits>
#include <optional>

class MyLabel;
namespace Ruvane {
class ImageView;
}

// The passive toast: a rounded, shadowed panel with an optional level icon and a text. Its presenter fills the
// label, calls setup(level) once, then places, fades and removes it.
class ToastUI : public Ruvane::View {
public:
    void layoutSubviews() override;
    static constexpr double kIconInset = 12;
    static constexpr double kTextInset = 20;
    static constexpr double kVerticalInset = 12;
    static constexpr double kSpacing = 8;

    explicit ToastUI(QWidget* parent = nullptr);

    [[nodiscard]] Ruvane::View* stackView() const { return stackView_; }
    // None once a text-only toast is set up.
    [[nodiscard]] Ruvane::ImageView* icon() const { return icon_; }
    [[nodiscard]] MyLabel* label() const { return label_; }
    [[nodiscard]] std::optional<ToastLevel> level() const { return level_; }

    void setup(ToastLevel level);
    // The presenter's limit on the toast's width; the text wraps within it.
    void setMaximumToastWidth(double width);

    struct Layout {
        Ruvane::Size size;
        std::optional<Ruvane::Rect> icon;
        Ruvane::Rect label;
    };
    // Frames inside the toast, top-down. The text wraps when the natural width would pass `maxWidth`.
    [[nodiscard]] static Layout layoutFor(std::optional<Ruvane::Size> iconSize, double labelNaturalWidth,
                                          const std::function<double(double width)>& labelHeightForWidth,
                                          double maxWidth);
    [[nodiscard]] Layout currentLayout() const;
    [[nodiscard]] QSize sizeHint() const override;

private:
    Ruvane::View* stackView_;
    Ruvane::ImageView* icon_; // owned by stackView_
    MyLabel* label_;
    std::optional<ToastLevel> level_;
    double maximumWidth_ = std::numeric_limits<double>::max();
};
