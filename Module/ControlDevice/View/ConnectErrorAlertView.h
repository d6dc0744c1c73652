#pragma once

#include "Common/UI/BaseView.h"

#include <QWidget>

class MyLabel;
namespace Ruvane {
class ImageView;
}

// A ready-made view of a failed connection: a title, the likely causes and an error icon, 452 × 190.
class ConnectErrorAlertView final : public BaseView {
public:
    explicit ConnectErrorAlertView(QWidget* parent = nullptr);

    [[nodiscard]] MyLabel* titleLabel() const { return titleLabel_; }
    [[nodiscard]] MyLabel* reasonLabel() const { return reasonLabel_; }
    void layoutSubviews() override;

private:
    MyLabel* titleLabel_;
    MyLabel* reasonLabel_;
    Ruvane::ImageView* errorLogo_;
};
