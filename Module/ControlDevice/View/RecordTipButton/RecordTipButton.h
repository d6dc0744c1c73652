#pragma once

#include "Common/Tools/ConnectInfoRecordTip.h"
#include "Common/UI/BaseView.h"

#include <functional>
#include <string>

namespace Ruvane {
class ImageView;
}

// The connection tip's icon near the picture's top right corner. Presses on it never reach the remote screen.
class RecordTipButton final : public BaseView {
public:
    explicit RecordTipButton(QWidget* parent = nullptr);

    void setTipType(RecordTipType type);
    // The icon by its image name; an empty name shows none.
    void setIconName(const std::string& name);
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
