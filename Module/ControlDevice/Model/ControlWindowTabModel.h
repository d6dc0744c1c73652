#pragma once

#include "Module/ControlDevice/Model/WindowTabCellModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The model of the control window's tab strip: every tab in screen-list order, the shown and the closed ones.
class ControlWindowTabModel final {
public:
    using Cell = std::shared_ptr<WindowTabCellModel>;

    std::optional<int> hoverID;
    std::vector<Cell> cellModels;
    std::vector<Cell> showingCellModels;
    std::vector<Cell> hiddenCellModels;
    Cell currentCellModel = std::make_shared<WindowTabCellModel>();

    // Moves every tab of that screen from the shown to the closed list, and back.
    void hideTab(std::int32_t screenId);
    void showTab(std::int32_t screenId);
    // Same ids and titles in the same order: the tabs need no rebuild.
    [[nodiscard]] bool isSameScreens(const std::vector<std::shared_ptr<ScreenSourceModel>>& screens) const;

private:
    void move(std::int32_t screenId, std::vector<Cell>& from, std::vector<Cell>& to);
};
