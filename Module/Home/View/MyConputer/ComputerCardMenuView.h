#pragma once

#include "Common/UI/BaseView.h"

#include <memory>
#include <optional>

class ComputerCardMenuView;
class MenuButton;
namespace Ruvane {
class MacButton;
}

// The page that shows a card menu; told which row was clicked for which card.
class ComputerCardMenuDelegate {
public:
    virtual ~ComputerCardMenuDelegate() = default;
    virtual void computerCardMenuDidClickDetail(ComputerCardMenuView& menu, int item) = 0;
    virtual void computerCardMenuDidClickDelete(ComputerCardMenuView& menu, int item) = 0;
    virtual void computerCardMenuDidClickEditName(ComputerCardMenuView& menu, int item) = 0;
};

// The small menu beside a card's more button: Details, Edit name and Delete in one column, or only the rows that
// suit the card (this computer's card, a shared device's card).
class ComputerCardMenuView final : public BaseView {
public:
    static constexpr int kRowWidth = 144;
    static constexpr int kRowHeight = 48;

    explicit ComputerCardMenuView(QWidget* parent = nullptr);

    std::weak_ptr<ComputerCardMenuDelegate> delegate;
    // The card the menu was opened for.
    std::optional<int> nowIndexPath;

    void setupViews();
    void layoutForThisMac();
    void layoutForSharedDevice();
    void clickButton(Ruvane::MacButton* sender);

    [[nodiscard]] MenuButton* detailButton() const { return detailButton_; }
    [[nodiscard]] MenuButton* editNameButton() const { return editNameButton_; }
    [[nodiscard]] MenuButton* deleteButton() const { return deleteButton_; }

private:
    // Shows these rows, in this order, and fits the menu around them.
    void arrange(std::initializer_list<MenuButton*> rows);

    MenuButton* detailButton_ = nullptr;
    MenuButton* editNameButton_ = nullptr;
    MenuButton* deleteButton_ = nullptr;
};
