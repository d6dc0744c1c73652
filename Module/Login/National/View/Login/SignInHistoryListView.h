#pragma once

#include "Common/UI/BaseView.h"

#include <functional>
#include <vector>

class SignInHistoryRow;

// The drop-down of a sign-in history: a rounded, shadowed card with one row per remembered entry, newest on top.
// Clicks on the card between its rows go nowhere, so they never reach the page behind it.
class SignInHistoryListView : public BaseView {
public:
    static constexpr int kInset = 4;

    explicit SignInHistoryListView(QWidget* parent = nullptr);

    // The last row was deleted.
    std::function<void()> historyIsEmpty;

    // The rows' container; none while the history is empty.
    [[nodiscard]] QWidget* stackView() const { return stackView_; }
    [[nodiscard]] std::vector<SignInHistoryRow*> rows() const;
    void reloadHistory();
    // The list's height for its rows at its current width.
    void fitHeight();

protected:
    // One row per stored entry, newest first.
    [[nodiscard]] virtual std::vector<SignInHistoryRow*> makeRows() = 0;
    void mousePressEvent(QMouseEvent* event) override;
    void layoutSubviews() override;

private:
    void buildHistoryList();

    QWidget* stackView_ = nullptr;
};
