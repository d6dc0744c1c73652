#pragma once

#include "Common/UI/BaseView.h"

#include <functional>
#include <string>

class HoverTracking;
class MyLabel;
namespace Ruvane {
class MacButton;
}

// One remembered device code: chosen on the press, deleted by its button, which also forgets the code.
class RemoteCodeHistoryViewCell final : public BaseView {
public:
    static constexpr int kWidth = 324;
    static constexpr int kHeight = 48;

    explicit RemoteCodeHistoryViewCell(QWidget* parent = nullptr);

    std::function<void(const std::string&)> didClickHistory;
    std::function<void()> didDeleteHistory;
    std::string historyCode;

    [[nodiscard]] MyLabel* codeLabel() const { return codeLabel_; }
    [[nodiscard]] Ruvane::MacButton* deleteButton() const { return deleteButton_; }

    void clickDeleteButton();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void layoutSubviews() override;

private:
    void deleteHistory();

    MyLabel* codeLabel_ = nullptr;
    Ruvane::MacButton* deleteButton_ = nullptr;
    HoverTracking* hover_ = nullptr;
};
