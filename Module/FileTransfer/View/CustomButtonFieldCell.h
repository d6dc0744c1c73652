#pragma once

#include <QMargins>
#include <QRectF>

// Where the path field puts its text and its focus ring: the text keeps clear of the folder icon on the left
// and the picker on the right.
struct CustomButtonFieldCell {
    static constexpr int kLeftInset = 28;
    static constexpr int kRightInset = 24;
    static constexpr double kFocusRingInset = 2;
    static constexpr double kFocusRingRadius = 5;

    [[nodiscard]] static QMargins textMargins() { return {kLeftInset, 0, kRightInset, 0}; }
    [[nodiscard]] static QRectF focusRingRect(const QRectF& frame) {
        return frame.adjusted(kFocusRingInset, 0, -kFocusRingInset, 0);
    }
};
