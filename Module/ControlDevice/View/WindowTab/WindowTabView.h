#pragma once

#include "Common/UI/BaseView.h"
#include "Module/ControlDevice/View/WindowTab/WindowTabStrip.h"

#include <QPointer>
#include <memory>
#include <vector>

class QMouseEvent;
class WindowTabCell;
namespace Ruvane {
class Animation;
}

// Who the tab strip tells about the user's choices: the title bar.
class WindowTabDelegate {
public:
    virtual ~WindowTabDelegate() = default;
    virtual void switchScreen(std::int32_t screenId) = 0;
    virtual void showScreenMenu(QMouseEvent* event, std::int32_t screenId) = 0;
    virtual void updateScreenOrder(const std::vector<std::int32_t>& newOrder) = 0;
    virtual void createNewWindow() = 0;
    virtual void closeScreen(const std::shared_ptr<WindowTabCellModel>& model) = 0;
};

// The strip of screen tabs in the title bar: one equal-width tab per screen, the current one drawn above its
// neighbours. The rules live in WindowTabStrip; this view keeps one cell per entry of its `cells`.
class WindowTabView final : public BaseView {
public:
    static constexpr double kFadeDuration = 0.25;
    // The strip reaches this far past both ends of its tabs, so the outer tabs' feet are drawn whole.
    static constexpr int kOverhang = 12;

    explicit WindowTabView(QWidget* parent = nullptr);

    [[nodiscard]] ControlWindowTabModel& viewModel() { return strip_.viewModel; }
    [[nodiscard]] const ControlWindowTabModel& viewModel() const { return strip_.viewModel; }
    WindowTabDelegate* delegate = nullptr;

    void reloadCells(const WindowTabStrip::Screens& models, std::int32_t screenID);
    void setupCellConstraints();
    void refreshCellStates();
    void nextScreen(bool isNext);
    void closeCell(const std::shared_ptr<WindowTabCellModel>& model);
    // From the Dock menu: makes the shown tab current and tells the delegate.
    void selectShowingCell(size_t index);

    [[nodiscard]] const std::vector<QPointer<WindowTabCell>>& cells() const { return cells_; }
    void layoutSubviews() override;

private:
    [[nodiscard]] WindowTabCell* makeCell(const std::shared_ptr<WindowTabCellModel>& model);

    WindowTabStrip strip_;
    std::vector<QPointer<WindowTabCell>> cells_;
    // Bumped by every reload; a fade's end finding a newer number leaves the states to the newer reload.
    int reloadGeneration_ = 0;
    std::shared_ptr<Ruvane::Animation> fade_;
};
