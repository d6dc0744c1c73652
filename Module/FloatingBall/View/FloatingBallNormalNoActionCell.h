#pragma once

#include "Common/UI/BaseView.h"

class CustomLabel;

// A dimmed line of text in the menu that does nothing when clicked; used for hints.
class FloatingBallNormalNoActionCell final : public BaseView {
public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 24;

    explicit FloatingBallNormalNoActionCell(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    [[nodiscard]] QString title() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CustomLabel* title_;
};
