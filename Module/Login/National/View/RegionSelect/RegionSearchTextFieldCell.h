#pragma once

#include "Module/Login/National/View/Login/LoginTextFieldCell.h"

// The search field's text starts after the search icon and stops short of the right edge.
class RegionSearchTextFieldCell final : public LoginTextFieldCell {
public:
    [[nodiscard]] QRect adjustedTextFrame(const QRect& rect, int contentHeight) const override;
};
