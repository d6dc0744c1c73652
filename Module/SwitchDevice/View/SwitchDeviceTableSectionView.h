#pragma once

#include "Common/UI/CustomOutlineBaseCellView.h"
#include "Module/SwitchDevice/SwitchDeviceItemData.h"

#include <QWidget>
#include <memory>

class MyLabel;
namespace Ruvane {
class Animation;
class ImageView;
} // namespace Ruvane

// The header of a sidebar section: the kind's icon and title, and for a section with rows an arrow that turns
// half a turn when it collapses.
class SwitchDeviceTableSectionView final : public CustomOutlineSectionView {
public:
    explicit SwitchDeviceTableSectionView(QWidget* parent = nullptr);

    SwitchDeviceItemPtr sectionModel;
    bool showArrow = false;
    void refresh();
    void rotateArrow(bool expanded);

    [[nodiscard]] Ruvane::ImageView* arrowIcon() const { return arrowIcon_; }
    [[nodiscard]] MyLabel* titleLabel() const { return titleLabel_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutHeader();

    Ruvane::ImageView* iconImageView_ = nullptr;
    MyLabel* titleLabel_ = nullptr;
    Ruvane::ImageView* arrowIcon_ = nullptr;
    std::shared_ptr<Ruvane::Animation> arrowAnimation_;
};
