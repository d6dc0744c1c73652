#pragma once

#include "Common/Storage/Network/Response/ApplicationListOrderType.h"
#include "Common/UI/BaseView.h"

#include <functional>

class CustomLabel;
namespace Ruvane {
class ImageView;
}

// The content of the sort-order pop-up: a row per order, each with its title and a check mark on the current one.
// A press moves the check mark at once and reports the choice a moment later, so the pressed look shows first.
class ApplictaionSearchOrderView final : public BaseView {
public:
    enum class RowState { normal = 0, hover = 1, pressed = 2 };

    static constexpr int kHeight = 72;
    static constexpr int kRowHeight = 32;
    static constexpr double kSelectDelay = 0.3;

    explicit ApplictaionSearchOrderView(QWidget* parent = nullptr);

    // The order chosen, kSelectDelay after the press.
    std::function<void(ApplicationListOrderType)> userSelect;

    // Shows the order as the current one.
    void updateSelection(ApplicationListOrderType type);
    void updateRowBackground(BaseView* row, RowState state);
    [[nodiscard]] RowState rowState(const BaseView* row) const;

    [[nodiscard]] BaseView* lastOpenBg() const { return lastOpenBg_; }
    [[nodiscard]] CustomLabel* lastOpenTitile() const { return lastOpenTitile_; }
    [[nodiscard]] Ruvane::ImageView* lastOpenCheckBox() const { return lastOpenCheckBox_; }
    [[nodiscard]] BaseView* letterBg() const { return letterBg_; }
    [[nodiscard]] CustomLabel* letterTitile() const { return letterTitile_; }
    [[nodiscard]] Ruvane::ImageView* letterCheckBox() const { return letterCheckBox_; }

    void layoutSubviews() override;

protected:
    void draw(QPainter& painter) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setupViews();
    void updateHover(QPointF point);
    void choose(ApplicationListOrderType type);

    BaseView* lastOpenBg_ = nullptr;
    CustomLabel* lastOpenTitile_ = nullptr;
    Ruvane::ImageView* lastOpenCheckBox_ = nullptr;
    BaseView* letterBg_ = nullptr;
    CustomLabel* letterTitile_ = nullptr;
    Ruvane::ImageView* letterCheckBox_ = nullptr;
    RowState lastOpenState_ = RowState::normal;
    RowState letterState_ = RowState::normal;
};
