#pragma once

#include "Common/UI/BaseView.h"

#include <functional>

namespace Ruvane {
class MacButton;
}

// One row of a sign-in history list: hover, press and release colours, a pick on the press, and a delete button
// that removes the row's entry from the stored history and the row from its list.
class SignInHistoryRow : public BaseView {
public:
    explicit SignInHistoryRow(QSize size, QWidget* parent = nullptr);

    std::function<void()> didDeleteHistory;

    [[nodiscard]] Ruvane::MacButton* deleteButton() const { return deleteButton_; }
    void clickDeleteButton();

protected:
    // The row's entry was chosen.
    virtual void pick() = 0;
    // Removes every stored entry equal to the row's.
    virtual void forgetEntry() = 0;

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Ruvane::MacButton* deleteButton_ = nullptr;
};
