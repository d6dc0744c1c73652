#pragma once

#include "Common/UI/BaseView.h"
#include "Module/Home/View/TitleMenuView/NavigationMenuActionType.h"

#include <functional>

class CustomLabel;
namespace Ruvane {
class ImageView;
}

// One row of the navigation menu: icon, title and an arrow on rows that open a second level. It paints its hover
// and press colours and reports the pointer with its action; what the action does is the menu's business.
class NavigationMenuItem : public BaseView {
public:
    using Callback = std::function<void(NavigationMenuActionType)>;

    explicit NavigationMenuItem(QWidget* parent = nullptr);

    Callback mouseEnter;
    Callback mouseExit;
    Callback mouseDown;
    NavigationMenuActionType viewTag = NavigationMenuActionType::unknown;

    [[nodiscard]] Ruvane::ImageView* icon() const { return icon_; }
    [[nodiscard]] Ruvane::ImageView* arrow() const { return arrow_; }
    [[nodiscard]] CustomLabel* title() const { return title_; }

protected:
    void layoutSubviews() override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Ruvane::ImageView* icon_;
    Ruvane::ImageView* arrow_;
    CustomLabel* title_;
};
