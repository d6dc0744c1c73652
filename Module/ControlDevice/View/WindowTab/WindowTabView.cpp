#include "Module/ControlDevice/View/WindowTab/WindowTabView.h"

#include "Common/Log/Log.h"
#include "Module/ControlDevice/View/WindowTab/WindowTabCell.h"
#include "Module/ControlDevice/View/WindowTab/WindowTabHoverView.h"
#include "Platform/DispatchQueue.h"
#include "Ruvane/Animation.h"

#include <QMouseEvent>
#include <algorithm>

WindowTabView::WindowTabView(QWidget* parent) : BaseView(parent) {}

WindowTabCell* WindowTabView::makeCell(const std::shared_ptr<WindowTabCellModel>& model) {
    auto* cell = new WindowTabCell(model, this);
    QPointer<WindowTabView> weak(this);
    cell->switchScreen = [weak](const std::shared_ptr<WindowTabCellModel>& cellModel) {
        if (!weak)
            return;
        const auto target = weak->strip_.select(cellModel);
        if (!target)
            return;
        weak->refreshCellStates();
        if (weak->delegate)
            weak->delegate->switchScreen(*target);
    };
    cell->closeScreen = [weak](const std::shared_ptr<WindowTabCellModel>& cellModel) {
        if (weak && weak->delegate)
            weak->delegate->closeScreen(cellModel);
    };
    cell->showScreenMenu = [weak](QMouseEvent* event, std::int32_t screenId) {
        if (weak && weak->strip_.mayShowMenu(screenId) && weak->delegate)
            weak->delegate->showScreenMenu(event, screenId);
    };
    cell->mouseEnterBlock = [weak](int orderID) {
        if (!weak)
            return;
        weak->strip_.viewModel.hoverID = orderID;
        weak->refreshCellStates();
    };
    cell->mouseExitBlock = [weak] {
        if (!weak)
            return;
        weak->strip_.viewModel.hoverID.reset();
        weak->refreshCellStates();
    };
    cell->show();
    return cell;
}

void WindowTabView::reloadCells(const WindowTabStrip::Screens& models, std::int32_t screenID) {
    const auto change = strip_.reload(models, screenID);
    for (size_t i = 0; i < change.removed && !cells_.empty(); ++i) {
        if (cells_.back())
            cells_.back()->deleteLater();
        cells_.pop_back();
    }
    for (size_t i = cells_.size(); i < strip_.cells.size(); ++i)
        cells_.push_back(makeCell(strip_.cells[i]));
    for (size_t i = 0; i < cells_.size() && i < strip_.cells.size(); ++i) {
        if (!cells_[i])
            continue;
        cells_[i]->setCellModel(strip_.cells[i]);
        cells_[i]->update(*strip_.viewModel.currentCellModel, std::nullopt);
    }
    QPointer<WindowTabView> weak(this);
    // Each tab fades in whole: its shape, drawn beside it, with its icon and name.
    const auto setTabsAlpha = [weak](double alpha) {
        if (!weak)
            return;
        for (const auto& cell : weak->cells_) {
            if (!cell)
                continue;
            cell->setAlphaValue(alpha);
            if (auto* shape = cell->cornerView())
                shape->setOpacity(alpha);
        }
    };
    setTabsAlpha(0);
    fade_ = Ruvane::Animation::run(kFadeDuration, Ruvane::Timing::easeInEaseOut, {setTabsAlpha});
    setupCellConstraints();
    const int generation = ++reloadGeneration_;
    DispatchQueue::main().asyncAfter(kFadeDuration, [weak, generation] {
        if (!weak)
            return;
        if (weak->reloadGeneration_ == generation)
            weak->refreshCellStates();
    });
}

void WindowTabView::setupCellConstraints() {
    Log::error("页签 - 重置tab约束-" + std::to_string(strip_.viewModel.showingCellModels.size()));
    layoutSubviews();
}

void WindowTabView::layoutSubviews() {
    if (cells_.empty())
        return;
    const double width = double(std::max(0, this->width() - 2 * kOverhang)) / double(cells_.size());
    for (size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i])
            cells_[i]->setGeometry(kOverhang + int(width * double(i)), 0,
                                   int(width * double(i + 1)) - int(width * double(i)), height());
}

void WindowTabView::refreshCellStates() {
    for (const auto& cell : cells_)
        if (cell)
            cell->update(*strip_.viewModel.currentCellModel, strip_.viewModel.hoverID);
    if (const auto index = strip_.currentIndex(); index && *index < cells_.size() && cells_[*index])
        cells_[*index]->raiseAboveNeighbours();
}

void WindowTabView::nextScreen(bool isNext) {
    if (strip_.nextScreen(isNext))
        refreshCellStates();
}

void WindowTabView::closeCell(const std::shared_ptr<WindowTabCellModel>& model) {
    const auto result = strip_.closeCell(model);
    // From the back, so the earlier indexes still name their views.
    for (auto index = result.removedIndexes.rbegin(); index != result.removedIndexes.rend(); ++index) {
        if (*index >= cells_.size())
            continue;
        if (auto& cell = cells_[*index])
            cell->deleteLater();
        cells_.erase(cells_.begin() + std::ptrdiff_t(*index));
    }
    // No shown tab: nothing to divide the width among.
    if (!strip_.viewModel.showingCellModels.empty())
        layoutSubviews();
    if (result.switchTo) {
        refreshCellStates();
        if (delegate)
            delegate->switchScreen(*result.switchTo);
    }
}

void WindowTabView::selectShowingCell(size_t index) {
    const auto& shown = strip_.viewModel.showingCellModels;
    if (index >= shown.size())
        return;
    strip_.viewModel.currentCellModel = shown[index];
    refreshCellStates();
    if (delegate)
        delegate->switchScreen(shown[index]->screenModel->screenId);
}
