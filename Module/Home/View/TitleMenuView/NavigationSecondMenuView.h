#pragma once

#include "Common/UI/BaseView.h"
#include "Module/Home/View/TitleMenuView/NavigationMenuActionType.h"

#include <functional>
#include <vector>

namespace Ruvane {
class MacButton;
}

// The navigation menu's second level beside its help row: online support, FAQ and feedback.
class NavigationSecondMenuView : public BaseView {
public:
    static constexpr int kWidth = 116;
    static constexpr int kHeight = 104;

    explicit NavigationSecondMenuView(QWidget* parent = nullptr);

    std::function<void(NavigationMenuActionType)> mouseDown;

    // Rebuilds the buttons from scratch.
    void reload();
    void clickButton(Ruvane::MacButton& sender);
    [[nodiscard]] std::vector<Ruvane::MacButton*> buttons() const;

private:
    void setupViews();
    void configureButton(Ruvane::MacButton& button, const QString& title, int tag);

    BaseView* stackView_ = nullptr;
};
