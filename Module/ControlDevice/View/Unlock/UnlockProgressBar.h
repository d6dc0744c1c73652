#pragma once

#include "Common/UI/BaseView.h"

#include <functional>

class CustomLabel;
namespace Ruvane {
class ImageView;
}

// The unlock bar: a dark pill with an icon and a text that starts an unlock attempt when clicked. Its width follows
// its text.
class UnlockProgressBar final : public BaseView {
public:
    explicit UnlockProgressBar(QWidget* parent = nullptr);

    bool showPasswordHint = true;
    std::function<void()> clickBlock;

    // Password or biometric mode: the text and the icon.
    void setMode(bool passwordHint);
    [[nodiscard]] CustomLabel* titleLabel() const { return titleLabel_; }
    [[nodiscard]] Ruvane::ImageView* hintImage() const { return hintImage_; }
    [[nodiscard]] QSize sizeHint() const override;
    void layoutSubviews() override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Ruvane::ImageView* hintImage_;
    CustomLabel* titleLabel_;
};
