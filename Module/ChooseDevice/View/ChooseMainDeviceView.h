#pragma once

#include "Common/UI/BaseView.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class ChooseMainDeviceCell;
class ChooseMainDeviceScrollView;
class ChooseMainDeviceViewModel;
class MyLabel;
class NoScrollWheelView;
class SpinningButton;
namespace Ruvane {
class MacButton;
}

// The main-device chooser's content: title, back and reload buttons, one horizontal strip of tiles, and below the
// title bar an overlay that drags the strip and holds the drag bar (three tiles or more). The strip takes no
// pointer input: this view scrolls it by wheel, resolves presses and hover on the tiles.
class ChooseMainDeviceView final : public BaseView {
public:
    explicit ChooseMainDeviceView(QWidget* parent = nullptr);

    std::function<void()> reloadAction;
    std::function<void()> goBackAction;

    // The strip's tiles come from this model.
    void setDataSource(std::weak_ptr<ChooseMainDeviceViewModel> model) { dataSource_ = std::move(model); }
    // Rebuilds the strip, measures how far it scrolls and shows the overlay for three tiles or more. The scroll
    // position stays.
    void reloadData(int count);

    [[nodiscard]] double maxCanOffset() const { return maxCanOffset_; }
    [[nodiscard]] double lastDirection() const { return lastDirection_; }
    [[nodiscard]] double scrollX() const;
    void scrollTo(double x);
    [[nodiscard]] ChooseMainDeviceScrollView* scrollView() const { return scrollView_; }
    [[nodiscard]] NoScrollWheelView* collectionContainer() const { return collectionContainer_; }
    [[nodiscard]] const std::vector<ChooseMainDeviceCell*>& cells() const { return cells_; }
    [[nodiscard]] SpinningButton* reloadButton() const { return reloadButton_; }
    [[nodiscard]] Ruvane::MacButton* goBackButton() const { return goBackButton_; }

    void clickReloadButton();
    void layoutSubviews() override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setupViews();
    void scrollViewDidScroll();
    void clickAt(QPointF global);
    void hoverAt(QPointF global);
    [[nodiscard]] ChooseMainDeviceCell* cellUnder(QPointF global, bool& onPicture) const;

    std::weak_ptr<ChooseMainDeviceViewModel> dataSource_;
    double lastDirection_ = 0;
    double maxCanOffset_ = 0;
    MyLabel* topTitle_ = nullptr;
    Ruvane::MacButton* goBackButton_ = nullptr;
    SpinningButton* reloadButton_ = nullptr;
    NoScrollWheelView* collectionContainer_ = nullptr;
    QWidget* collectionView_ = nullptr;
    ChooseMainDeviceScrollView* scrollView_ = nullptr;
    std::vector<ChooseMainDeviceCell*> cells_;
    QPointer<ChooseMainDeviceCell> hovered_;
};
