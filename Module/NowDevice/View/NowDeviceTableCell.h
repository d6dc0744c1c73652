#pragma once

#include "Common/UI/CustomOutlineBaseCellView.h"

#include <memory>
#include <type_traits>
#include <utility>

class NowDeviceCellDelegate;

// The base of the device page's row views. A subclass builds its subviews in setupViews(); a constructor cannot
// reach a subclass's override, so rows are made through make(), which runs it once the row is whole.
class NowDeviceTableCell : public CustomOutlineCellView {
public:
    // The page; held weakly, it outlives its rows.
    std::weak_ptr<NowDeviceCellDelegate> delegate;

    template <class Cell, class... Arguments> [[nodiscard]] static Cell* make(Arguments&&... arguments) {
        static_assert(std::is_base_of_v<NowDeviceTableCell, Cell>);
        auto* cell = new Cell(std::forward<Arguments>(arguments)...);
        static_cast<NowDeviceTableCell*>(cell)->setupViews();
        return cell;
    }

protected:
    explicit NowDeviceTableCell(QWidget* parent = nullptr);

    // Builds the row's subviews; nothing in this class.
    virtual void setupViews();
};
