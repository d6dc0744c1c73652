#pragma once

#include "Common/UI/BaseView.h"
#include "Module/Home/View/TitleMenuView/NavigationMenuActionType.h"

#include <memory>
#include <vector>

class NavigationMenuItem;
class NavigationSecondMenuView;
class NavigationTitleBarDelegate;
namespace Ruvane {
class ImageView;
}

// The title bar's drop-down navigation: a column of rows under a small pointer, with a second level beside the
// help row while the pointer rests on it. Chosen rows go to the delegate. Whoever shows it gives it room for both
// panels: the second level sits at its left edge, the first at its right.
class NavigationMenuView : public BaseView {
public:
    explicit NavigationMenuView(QWidget* parent = nullptr);

    std::weak_ptr<NavigationTitleBarDelegate> delegate;

    [[nodiscard]] NavigationSecondMenuView& secondMenuView() const { return *secondMenuView_; }
    [[nodiscard]] BaseView& mainMenuView() const { return *mainMenuView_; }
    [[nodiscard]] Ruvane::ImageView& topIcon() const { return *topIcon_; }
    [[nodiscard]] const std::vector<NavigationMenuItem*>& rows() const { return rows_; }
    [[nodiscard]] NavigationMenuItem* row(NavigationMenuActionType type) const;

    void handleAction(NavigationMenuActionType action);
    void itemMouseEntered(NavigationMenuActionType action);
    void itemMouseExited();

protected:
    void layoutSubviews() override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setupViews();
    NavigationMenuItem* makeMenuItem(const QString& title, const QString& icon, NavigationMenuActionType type,
                                     bool showArrow);

    BaseView* mainMenuView_;
    NavigationSecondMenuView* secondMenuView_;
    Ruvane::ImageView* topIcon_;
    BaseView* stackView_;
    std::vector<NavigationMenuItem*> rows_;
};
