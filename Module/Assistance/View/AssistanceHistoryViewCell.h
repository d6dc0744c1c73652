#pragma once

#include "Common/UI/BaseView.h"

#include <QString>
#include <functional>
#include <string>

class MyLabel;
namespace Ruvane {
class MacButton;
}

// One earlier partner in the history list: the device id, blue under the pointer, chosen on the press, and a
// cross that forgets the partner.
class AssistanceHistoryViewCell final : public BaseView {
public:
    static constexpr int kWidth = 328;
    static constexpr int kHeight = 24;

    explicit AssistanceHistoryViewCell(QWidget* parent = nullptr);

    std::function<void(const std::string& deviceId)> didClickHistory;
    std::function<void()> didDeleteHistory;

    void setAssistanceCode(const std::string& deviceId);
    [[nodiscard]] const std::string& assistanceCode() const { return assistanceCode_; }
    [[nodiscard]] MyLabel* remoteIDLabel() const { return remoteIDLabel_; }
    [[nodiscard]] Ruvane::MacButton* deleteButton() const { return deleteButton_; }
    [[nodiscard]] BaseView* contentView() const { return contentView_; }
    [[nodiscard]] bool isHovered() const { return hovered_; }

    void clickDeleteButton();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void layoutSubviews() override;

private:
    void showHover(bool hovered);

    std::string assistanceCode_;
    BaseView* contentView_;
    MyLabel* remoteIDLabel_;
    Ruvane::MacButton* deleteButton_;
    bool hovered_ = false;
};
