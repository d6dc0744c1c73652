#pragma once

#include "Common/UI/BaseView.h"

#include <QPointer>
#include <functional>
#include <string>
#include <vector>

class AssistanceHistoryViewCell;
class AssistanceHistroyScroller;
class QScrollArea;
class QVBoxLayout;

// The drop-down list of earlier partners under an assistance page's id field, newest first: at most five rows
// show, the rest are reached by scrolling.
class AssistanceHistoryView final : public BaseView {
public:
    static constexpr int kRowHeight = 24;
    static constexpr int kVisibleRows = 5;
    static constexpr int kInset = 5;

    explicit AssistanceHistoryView(QWidget* parent = nullptr);

    std::function<void(const std::string& deviceId)> didClickHistory;
    std::function<void()> historyIsEmpty;

    // Drops every row and builds the list again from the store.
    void reloadHistory();
    void scrollToTop();

    // The list's height for n entries: rows of 24 one point apart, at most five of them.
    [[nodiscard]] static int listHeight(size_t entries);
    // The panel's height: the list with its 5-point margins above and below; 0 when empty.
    [[nodiscard]] int panelHeight() const;
    [[nodiscard]] std::vector<AssistanceHistoryViewCell*> rows() const;
    [[nodiscard]] QScrollArea* scrollView() const { return scrollView_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void layoutSubviews() override;

private:
    void loadHistory();

    QScrollArea* scrollView_;
    QWidget* stackView_;
    QVBoxLayout* stack_;
    AssistanceHistroyScroller* scroller_;
    size_t entries_ = 0;
};
