#pragma once

#include "Common/UI/BaseView.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceApplicationViewModel.h"

#include <memory>
#include <vector>

class HomeDeviceApplicationCell;
class QScrollArea;

// The shortcut grid: 212 x 100 cards in two columns, 12 apart, in a 436 x 324 area that scrolls vertically beyond
// three rows and never bounces. It holds no data: every reload reads the row model.
class HomeDeviceApplicationView final : public BaseView {
public:
    static constexpr int kItemWidth = 212;
    static constexpr int kItemHeight = 100;
    static constexpr int kSpacing = 12;
    static constexpr int kWidth = 436;
    static constexpr int kHeight = 324;

    explicit HomeDeviceApplicationView(QWidget* parent = nullptr);

    std::weak_ptr<HomeDeviceApplicationViewModel> viewModel;

    [[nodiscard]] size_t numberOfItems() const;
    // Rebuilds the cards from the row model, reusing the cards there are.
    void reloadData();
    [[nodiscard]] HomeDeviceApplicationCell* cell(size_t index) const;
    [[nodiscard]] QScrollArea* collectionContainer() const { return collectionContainer_; }

    void layoutSubviews() override;

private:
    QScrollArea* collectionContainer_ = nullptr;
    QWidget* collectionView_ = nullptr;
    std::vector<HomeDeviceApplicationCell*> cells_;
};
