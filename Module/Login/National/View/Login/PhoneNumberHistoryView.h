#pragma once

#include "Module/Login/National/View/Login/SignInHistoryListView.h"
#include "Module/Login/National/ViewModel/HistoryPhoneNumber.h"

// The remembered phone numbers under the phone field, "+code number" per row.
class PhoneNumberHistoryView final : public SignInHistoryListView {
public:
    explicit PhoneNumberHistoryView(QWidget* parent = nullptr) : SignInHistoryListView(parent) {}

    std::function<void(const HistoryPhoneNumber&)> didClickHistory;

protected:
    [[nodiscard]] std::vector<SignInHistoryRow*> makeRows() override;
};
