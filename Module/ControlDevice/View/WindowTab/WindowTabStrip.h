#pragma once

#include "Module/ControlDevice/Model/ControlWindowTabModel.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The look of one tab: plain, under the pointer, or the current one.
enum class WindowTabCellState { normal, hover, highlight };

// The screen tab strip's rules without the toolkit: which tab shows which screen, which is current and hovered,
// moving to the next tab and closing one. `cells` mirrors the strip's tab views left to right; the view adds or
// removes views where an operation says so.
class WindowTabStrip final {
public:
    using Cell = ControlWindowTabModel::Cell;
    using Screens = std::vector<std::shared_ptr<ScreenSourceModel>>;

    ControlWindowTabModel viewModel;
    // The model each tab view shows, in view order.
    std::vector<Cell> cells;

    struct Reload {
        // Views to drop from the end, then views to append at the end.
        std::size_t removed = 0;
        std::size_t added = 0;
    };
    // Reuses the tab views in place, adding or dropping views only at the end; the tab showing `screenID`
    // becomes current when there is one.
    Reload reload(const Screens& screens, std::int32_t screenID);
    // Moves to the next or previous tab, shown or closed alike, wrapping round; false when the current screen has
    // no tab.
    bool nextScreen(bool isNext);
    // A click on a tab: the screen to switch to, nothing when the tab is already current.
    [[nodiscard]] std::optional<std::int32_t> select(const Cell& cell);
    // A right click on a tab: whether it may open the screen menu (only the current tab's).
    [[nodiscard]] bool mayShowMenu(std::int32_t screenId) const;

    struct Close {
        // The views to remove, as indexes before the close, in ascending order: every tab of the closed screen.
        std::vector<std::size_t> removedIndexes;
        // The screen the closed current tab hands over to.
        std::optional<std::int32_t> switchTo;
    };
    // After the title bar moved the tab's models to the closed list: drops its view, renumbers the others and
    // picks a new current tab when the closed one was current.
    Close closeCell(const Cell& closed);

    // The index of the current tab's view, drawn above its neighbours.
    [[nodiscard]] std::optional<std::size_t> currentIndex() const;
    [[nodiscard]] WindowTabCellState state(std::size_t index) const;
    [[nodiscard]] bool dividerHidden(std::size_t index) const;

    [[nodiscard]] static WindowTabCellState cellState(const WindowTabCellModel& cell, const WindowTabCellModel& current,
                                                      std::optional<int> hoverID);
    // Hidden next to the current or the hovered tab.
    [[nodiscard]] static bool dividerHidden(int orderID, int currentOrderID, std::optional<int> hoverID);
};
