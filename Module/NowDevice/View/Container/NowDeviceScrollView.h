#pragma once

#include "Module/NowDevice/View/Container/NowDeviceScrollItem.h"
#include "Module/NowDevice/ViewModel/NowDeviceCellType.h"

#include <QScrollArea>
#include <memory>
#include <optional>
#include <vector>

class BaseView;

// A clear scroll area whose document view, mainCotentView, follows the area's edges. The rows and their items
// are the owner's to fill; nothing is laid out from them here.
class NowDeviceScrollView final : public QScrollArea {
public:
    explicit NowDeviceScrollView(QWidget* parent = nullptr);

    std::optional<std::vector<std::shared_ptr<NowDeviceCellData>>> dataSource;
    std::optional<std::vector<std::shared_ptr<NowDeviceScrollItem>>> cells;

    [[nodiscard]] BaseView* mainCotentView() const { return mainCotentView_; }

private:
    BaseView* mainCotentView_;
};
