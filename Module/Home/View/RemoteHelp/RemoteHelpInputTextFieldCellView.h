#pragma once

#include "Module/Login/National/View/Login/LoginTextFieldCell.h"

// The text area of a remote-help field: clear of the buttons at its right end (the clear button, and the history
// button while the field shows it) and centred vertically on whole points.
class RemoteHelpInputTextFieldCellView final : public LoginTextFieldCell {
public:
    static constexpr int kLeftInset = 16;
    static constexpr int kRightWithHistory = 96;
    static constexpr int kRightWithoutHistory = 56;

    bool isShowHistoryButton = false;

    [[nodiscard]] QRect adjustedTextFrame(const QRect& rect, int contentHeight) const override;
};
