#pragma once

#include "Common/UI/CustomOutlineBaseCellView.h"

#include <QWidget>
#include <memory>

class BaseView;
class MyLabel;
namespace Ruvane {
class Animation;
class ImageView;
} // namespace Ruvane

// The header of an all-devices group: arrow, title and count in a highlight area that alone takes the pointer.
class DeviceListSectionHeaderView final : public CustomOutlineSectionView {
public:
    explicit DeviceListSectionHeaderView(QWidget* parent = nullptr);

    double topInset = 0;
    void updateTopInset();
    void rotateArrow(bool isExpanded);

    [[nodiscard]] MyLabel* titleLabel() const { return titleLabel_; }
    [[nodiscard]] MyLabel* countLabel() const { return countLabel_; }
    [[nodiscard]] BaseView* containerView() const { return containerView_; }
    [[nodiscard]] Ruvane::ImageView* arrowIconImage() const { return arrowIconImage_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void layoutHeader();
    [[nodiscard]] bool inside(const QPointF& point) const;

    BaseView* containerView_ = nullptr;
    Ruvane::ImageView* arrowIconImage_ = nullptr;
    MyLabel* titleLabel_ = nullptr;
    MyLabel* countLabel_ = nullptr;
    std::shared_ptr<Ruvane::Animation> arrowAnimation_;
};
