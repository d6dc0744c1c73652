#pragma once

#include "Common/UI/BaseView.h"

#include <functional>
#include <string>
#include <vector>

class RemoteCodeHistoryViewCell;

// The drop-down list of the device codes entered before, newest first, one row per stored code.
class RemoteCodeHistoryView final : public BaseView {
public:
    static constexpr int kVerticalInset = 12;

    explicit RemoteCodeHistoryView(QWidget* parent = nullptr);

    std::function<void(const std::string&)> didClickHistory;
    // The last row was deleted.
    std::function<void()> historyIsEmpty;

    // Rebuilds the rows from the stored list.
    void reload();
    // The rows in display order; none when the list was built from an empty store.
    [[nodiscard]] std::vector<RemoteCodeHistoryViewCell*> rows() const;
    [[nodiscard]] QWidget* stackView() const { return stackView_; }
    // The height the rows need; 0 without rows.
    [[nodiscard]] int contentHeight() const;

protected:
    // A click on the list stays with the list: the panel under it would close it.
    void mousePressEvent(QMouseEvent* event) override;
    void layoutSubviews() override;

private:
    QWidget* stackView();
    void fitHeight();

    QWidget* stackView_ = nullptr;
};
