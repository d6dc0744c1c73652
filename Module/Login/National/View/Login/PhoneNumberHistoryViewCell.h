#pragma once

#include "Module/Login/National/View/Login/SignInHistoryRow.h"
#include "Module/Login/National/ViewModel/HistoryPhoneNumber.h"

class MyLabel;

// One remembered number: "+" and its calling code, then the number as stored.
class PhoneNumberHistoryViewCell final : public SignInHistoryRow {
public:
    static constexpr int kWidth = 242;
    static constexpr int kHeight = 44;

    explicit PhoneNumberHistoryViewCell(HistoryPhoneNumber entry, QWidget* parent = nullptr);

    std::function<void(const HistoryPhoneNumber&)> didClickHistory;

    [[nodiscard]] const HistoryPhoneNumber& historyNumber() const { return historyNumber_; }
    [[nodiscard]] MyLabel* regionLabel() const { return regionLabel_; }
    [[nodiscard]] MyLabel* phoneLabel() const { return phoneLabel_; }

protected:
    void pick() override;
    void forgetEntry() override;

private:
    HistoryPhoneNumber historyNumber_;
    MyLabel* regionLabel_ = nullptr;
    MyLabel* phoneLabel_ = nullptr;
};
