#pragma once

#include "Common/UI/BaseView.h"

#include <functional>

namespace Ruvane {
class ImageView;
}

// The kind of a connection tip, which picks its icon.
enum class RecordTipType { normal, network, lagByFrameInterval, lagByFrameItem };

// The connection tip's icon near the picture's top right corner. Presses on it never reach the remote screen.
class RecordTipButton final : public BaseView {
public:
    explicit RecordTipButton(QWidget* parent = nullptr);

    void setTipType(RecordTipType type);
    [[nodiscard]] Ruvane::ImageView* icon() const { return icon_; }

    std::function<void()> showAction;
    std::function<void()> enterButton;
    std::function<void()> exitButton;

    void layoutSubviews() override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Ruvane::ImageView* icon_;
};
