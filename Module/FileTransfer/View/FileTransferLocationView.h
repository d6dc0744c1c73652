#pragma once

#include "Common/UI/BaseView.h"

class CustomLabel;

// The grey "location" header above the current folder in the path field's shortcut menu.
class FileTransferLocationView final : public BaseView {
public:
    static constexpr int kWidth = 50;
    static constexpr int kHeight = 23;

    explicit FileTransferLocationView(QWidget* parent = nullptr);

    [[nodiscard]] CustomLabel* title() const { return title_; }

    void layoutSubviews() override;
    [[nodiscard]] QSize sizeHint() const override;

private:
    CustomLabel* title_ = nullptr;
};
