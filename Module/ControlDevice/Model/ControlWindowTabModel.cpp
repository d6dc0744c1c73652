#include "Module/ControlDevice/Model/ControlWindowTabModel.h"

#include <algorithm>

void ControlWindowTabModel::hideTab(std::int32_t screenId) {
    move(screenId, showingCellModels, hiddenCellModels);
}

void ControlWindowTabModel::showTab(std::int32_t screenId) {
    move(screenId, hiddenCellModels, showingCellModels);
}

void ControlWindowTabModel::move(std::int32_t screenId, std::vector<Cell>& from, std::vector<Cell>& to) {
    auto ofScreen = [screenId](const Cell& cell) { return cell && cell->screenModel->screenId == screenId; };
    std::vector<Cell> taken;
    std::copy_if(cellModels.begin(), cellModels.end(), std::back_inserter(taken), ofScreen);
    std::erase_if(from, ofScreen);
    to.insert(to.end(), taken.begin(), taken.end());
}

bool ControlWindowTabModel::isSameScreens(const std::vector<std::shared_ptr<ScreenSourceModel>>& screens) const {
    if (screens.size() != cellModels.size())
        return false;
    for (size_t i = 0; i < screens.size(); ++i) {
        const ScreenSourceModel& cell = *cellModels[i]->screenModel;
        if (screens[i]->screenId != cell.screenId || screens[i]->displayName != cell.displayName)
            return false;
    }
    return true;
}
