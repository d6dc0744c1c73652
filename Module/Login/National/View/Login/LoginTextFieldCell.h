#pragma once

#include <QRect>

// Where a sign-in text field draws, edits and selects its text inside its frame. Subclasses change only
// adjustedTextFrame, and all three follow.
class LoginTextFieldCell {
public:
    virtual ~LoginTextFieldCell() = default;
    // `contentHeight` is the height one line of text needs. By default one line sits vertically centred.
    [[nodiscard]] virtual QRect adjustedTextFrame(const QRect& rect, int contentHeight) const;
};
