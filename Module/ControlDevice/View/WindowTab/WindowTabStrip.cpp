#include "Module/ControlDevice/View/WindowTab/WindowTabStrip.h"

#include "Common/Log/Log.h"

#include <algorithm>
#include <string>

WindowTabStrip::Reload WindowTabStrip::reload(const Screens& screens, std::int32_t screenID) {
    Reload result;
    const std::size_t n = screens.size();
    auto& models = viewModel.cellModels;
    if (n < models.size()) {
        Log::error("页签 - 更改cell数目 " + std::to_string(n) + " " + std::to_string(models.size()) +
                   " - 要求的比当前少");
        while (models.size() > n) {
            Log::error("页签 - 更改cell数目 " + std::to_string(n) + " " + std::to_string(models.size()) +
                       " - 要求的比当前少，开始移除");
            models.pop_back();
            viewModel.showingCellModels = models;
            if (!cells.empty()) {
                cells.pop_back();
                ++result.removed;
            }
        }
    }
    while (models.size() < n) {
        auto placeholder = std::make_shared<WindowTabCellModel>();
        models.push_back(placeholder);
        viewModel.showingCellModels = models;
        cells.push_back(placeholder);
        ++result.added;
    }
    for (std::size_t i = 0; i < n; ++i) {
        auto model = std::make_shared<WindowTabCellModel>(WindowTabCellModel{int(i), true, screens[i]});
        models[i] = model;
        viewModel.showingCellModels = models;
        if (screens[i]->screenId == screenID)
            viewModel.currentCellModel = model;
        if (i < cells.size())
            cells[i] = model;
    }
    viewModel.hoverID.reset();
    return result;
}

bool WindowTabStrip::nextScreen(bool isNext) {
    const auto& models = viewModel.cellModels;
    const auto currentId = viewModel.currentCellModel->screenModel->screenId;
    const auto found = std::find_if(models.begin(), models.end(),
                                    [currentId](const Cell& cell) { return cell->screenModel->screenId == currentId; });
    if (found == models.end()) {
        Log::error("页签 - 切换屏幕 - 当前屏幕ID未找到");
        return false;
    }
    const std::size_t count = models.size();
    const std::size_t index = std::size_t(found - models.begin());
    const std::size_t next = isNext ? (index + 1) % count : (index + count - 1) % count;
    viewModel.hoverID.reset();
    viewModel.currentCellModel = models[next];
    return true;
}

std::optional<std::int32_t> WindowTabStrip::select(const Cell& cell) {
    if (!cell || cell->screenModel->screenId == viewModel.currentCellModel->screenModel->screenId)
        return std::nullopt;
    viewModel.currentCellModel = cell;
    return cell->screenModel->screenId;
}

bool WindowTabStrip::mayShowMenu(std::int32_t screenId) const {
    return screenId == viewModel.currentCellModel->screenModel->screenId;
}

WindowTabStrip::Close WindowTabStrip::closeCell(const Cell& closed) {
    Close result;
    if (!closed)
        return result;
    const auto closedId = closed->screenModel->screenId;
    Log::error("页签 - 关闭tab " + std::to_string(closedId) + " " + std::to_string(viewModel.cellModels.size()));
    int order = 0;
    std::vector<Cell> kept;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i]->screenModel->screenId == closedId) {
            result.removedIndexes.push_back(i);
            continue;
        }
        cells[i]->orderID = order++;
        kept.push_back(cells[i]);
    }
    cells = std::move(kept);
    if (closedId != viewModel.currentCellModel->screenModel->screenId)
        return result;
    const auto& shown = viewModel.showingCellModels;
    if (shown.empty())
        return result;
    Cell next = shown.front();
    if (next->screenModel->screenId == closedId && shown.size() >= 2)
        next = shown[1];
    viewModel.currentCellModel = next;
    result.switchTo = next->screenModel->screenId;
    return result;
}

std::optional<std::size_t> WindowTabStrip::currentIndex() const {
    const auto currentId = viewModel.currentCellModel->screenModel->screenId;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i]->screenModel->screenId == currentId)
            return i;
    return std::nullopt;
}

WindowTabCellState WindowTabStrip::state(std::size_t index) const {
    return cellState(*cells.at(index), *viewModel.currentCellModel, viewModel.hoverID);
}

bool WindowTabStrip::dividerHidden(std::size_t index) const {
    return dividerHidden(cells.at(index)->orderID, viewModel.currentCellModel->orderID, viewModel.hoverID);
}

WindowTabCellState WindowTabStrip::cellState(const WindowTabCellModel& cell, const WindowTabCellModel& current,
                                             std::optional<int> hoverID) {
    if (cell.screenModel->screenId == current.screenModel->screenId)
        return WindowTabCellState::highlight;
    if (hoverID && *hoverID == cell.orderID)
        return WindowTabCellState::hover;
    return WindowTabCellState::normal;
}

bool WindowTabStrip::dividerHidden(int orderID, int currentOrderID, std::optional<int> hoverID) {
    if (currentOrderID == orderID || currentOrderID == orderID + 1)
        return true;
    return hoverID && (*hoverID == orderID || *hoverID == orderID + 1);
}
