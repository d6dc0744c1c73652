#pragma once

#include "Common/UI/BaseView.h"

#include <functional>

class CustomLabel;
class QCheckBox;
class RecordTipViewCloseButton;
namespace Ruvane {
class ImageView;
}

// The bubble under the tip icon: the explanation, an acknowledge button and a check box not to show the same tip
// again. Its height follows its text.
class RecordTipView final : public BaseView {
public:
    static constexpr int kWidth = 300;
    // How far the pointer over the bubble sticks out above the bubble's top.
    static constexpr int kTopOverhang = 5;

    explicit RecordTipView(QWidget* parent = nullptr);

    std::function<void()> closeAction;
    std::function<void()> notRemindAction;
    std::function<void()> enterButton;
    std::function<void()> exitButton;

    void close();
    void notRemind();
    [[nodiscard]] CustomLabel* tipText() const { return tipText_; }
    [[nodiscard]] RecordTipViewCloseButton* closeButton() const { return closeButton_; }
    [[nodiscard]] QCheckBox* checkboxButton() const { return checkboxButton_; }
    [[nodiscard]] QSize sizeHint() const override;
    void layoutSubviews() override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    BaseView* borderView_;
    Ruvane::ImageView* topIcon_;
    CustomLabel* tipText_;
    RecordTipViewCloseButton* closeButton_;
    QCheckBox* checkboxButton_;
};
