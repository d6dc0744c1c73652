#pragma once

#include "Module/Login/National/View/Login/SignInHistoryRow.h"
#include "Module/Login/National/ViewModel/HistoryEmail.h"

class MyLabel;

// One remembered address on one line, cut at the end before the delete button.
class BrenvikOverseaEmailHistoryViewCell final : public SignInHistoryRow {
public:
    static constexpr int kWidth = 308;
    static constexpr int kHeight = 44;

    explicit BrenvikOverseaEmailHistoryViewCell(HistoryEmail entry, QWidget* parent = nullptr);

    std::function<void(const HistoryEmail&)> didClickHistory;

    [[nodiscard]] const HistoryEmail& historyEmail() const { return historyEmail_; }
    [[nodiscard]] MyLabel* emailLabel() const { return emailLabel_; }

protected:
    void pick() override;
    void forgetEntry() override;

private:
    HistoryEmail historyEmail_;
    MyLabel* emailLabel_ = nullptr;
};
