#pragma once

#include "Common/UI/BaseView.h"

class CustomLabel;
class StandardWindowButtonView;

// Told when the close button of a pop-up title bar is clicked. Held weakly.
class CommonPopTopBarelegate {
public:
    virtual ~CommonPopTopBarelegate() = default;
    virtual void popTopBarDidClickClose() = 0;
};

// The title bar at the top of the program's pop-up cards: window buttons on the left (only close is usable), a
// centred one-line title and a line along the bottom edge. The owner sizes it.
class CommonPopTopBar : public BaseView {
public:
    static constexpr double kButtonsLeft = 10;
    static constexpr double kButtonsWidth = 70;

    explicit CommonPopTopBar(QWidget* parent = nullptr);

    CommonPopTopBarelegate* delegate = nullptr;

    StandardWindowButtonView* standardView();
    CustomLabel* title();
    BaseView* bottomLine();

    void clickCloseButton();
    virtual void setupViews();
    void layoutSubviews() override;
    // Rounds only the bar's two top corners, for a bar along the top of a rounded card.
    void setTopCornerRadius(double radius);

protected:
    void draw(QPainter& painter) override;

private:
    double topCornerRadius_ = 0;
    StandardWindowButtonView* standardView_ = nullptr;
    CustomLabel* title_ = nullptr;
    BaseView* bottomLine_ = nullptr;
};
