#pragma once

#include "Module/Login/National/View/Login/SignInHistoryListView.h"
#include "Module/Login/National/ViewModel/HistoryEmail.h"

// The remembered addresses under the e-mail field, newest on top.
class BrenvikOverseaEmailHistoryView final : public SignInHistoryListView {
public:
    explicit BrenvikOverseaEmailHistoryView(QWidget* parent = nullptr) : SignInHistoryListView(parent) {}

    std::function<void(const HistoryEmail&)> didClickHistory;

protected:
    [[nodiscard]] std::vector<SignInHistoryRow*> makeRows() override;
};
