#pragma once

#include "Common/Storage/Network/Response/ApplicationItemModel.h"
#include "Common/UI/BaseView.h"

#include <functional>
#include <memory>

class ApplicationReplaceCellIcon;
namespace Ruvane {
class ImageView;
}

// One tile of the replace view: the application's picture, a pick mark and a border that marks the picked tile
// and the tile under the pointer.
class ApplicationReplaceCell final : public BaseView {
public:
    static constexpr int kWidth = 156;
    static constexpr int kHeight = 72;

    explicit ApplicationReplaceCell(QWidget* parent = nullptr);

    // A click on the tile; the replace view makes it the pick.
    std::function<void()> didClick;

    using BaseView::update;
    void update(const std::shared_ptr<ApplicationItemModel>& application, bool selected);

    [[nodiscard]] bool isSelect() const { return isSelect_; }
    [[nodiscard]] ApplicationReplaceCellIcon* wallpaper() const { return wallpaper_; }
    [[nodiscard]] Ruvane::ImageView* selectIcon() const { return selectIcon_; }

    void layoutSubviews() override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setupViews();
    void applyBorder(bool marked);

    ApplicationReplaceCellIcon* wallpaper_ = nullptr;
    Ruvane::ImageView* selectIcon_ = nullptr;
    bool isSelect_ = false;
};
