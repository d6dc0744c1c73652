#pragma once

#include "Common/UI/BaseView.h"

class CustomLabel;
class QLabel;

// One page of the new-features alert: a picture of 658 by 300, a title and a two-line description.
class VersionUpdateMessagePageView final : public BaseView {
public:
    explicit VersionUpdateMessagePageView(QWidget* parent = nullptr);

    [[nodiscard]] QLabel& imageView() const { return *imageView_; }
    [[nodiscard]] CustomLabel& titleLabel() const { return *titleLabel_; }
    [[nodiscard]] CustomLabel& descLabel() const { return *descLabel_; }

protected:
    void layoutSubviews() override;

private:
    QLabel* imageView_;
    CustomLabel* titleLabel_;
    CustomLabel* descLabel_;
};
