#include "Module/Home/View/MyConputer/ComputerCardMenuView.h"

#include "Common/UI/DefaultButton.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"

namespace {

MenuButton* row(QWidget* parent, const std::string& title, const char* name) {
    auto* button = new MenuButton(parent);
    button->setObjectName(name);
    button->setTitle(QString::fromStdString(title), Ruvane::MacButton::State::normal);
    button->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    button->setTitleEdgeInset({0, 20, 0, -20});
    button->resize(ComputerCardMenuView::kRowWidth, ComputerCardMenuView::kRowHeight);
    return button;
}

} // namespace

ComputerCardMenuView::ComputerCardMenuView(QWidget* parent) : BaseView(parent) {
    setLayerBackgroundColor(Colors::color_bg_1.color());
    setCornerRadius(6);
    namespace L = Localizable::HomeView::ComputerCard;
    detailButton_ = row(this, L::detail(), "detailButton");
    editNameButton_ = row(this, L::editName(), "editNameButton");
    deleteButton_ = row(this, L::delete_(), "deleteButton");
    for (auto* button : {detailButton_, editNameButton_, deleteButton_})
        button->addTarget(this, [this](Ruvane::MacButton& sender) { clickButton(&sender); });
    setupViews();
}

void ComputerCardMenuView::arrange(std::initializer_list<MenuButton*> rows) {
    for (auto* button : {detailButton_, editNameButton_, deleteButton_})
        button->hide();
    int top = 0;
    for (auto* button : rows) {
        button->move(0, top);
        button->show();
        top += kRowHeight;
    }
    resize(kRowWidth, top);
}

void ComputerCardMenuView::setupViews() {
    arrange({detailButton_, editNameButton_, deleteButton_});
}

void ComputerCardMenuView::layoutForThisMac() {
    arrange({detailButton_, editNameButton_});
}

void ComputerCardMenuView::layoutForSharedDevice() {
    arrange({deleteButton_});
}

void ComputerCardMenuView::clickButton(Ruvane::MacButton* sender) {
    if (!nowIndexPath)
        return;
    if (auto page = delegate.lock()) {
        if (sender == detailButton_)
            page->computerCardMenuDidClickDetail(*this, *nowIndexPath);
        else if (sender == deleteButton_)
            page->computerCardMenuDidClickDelete(*this, *nowIndexPath);
        else if (sender == editNameButton_)
            page->computerCardMenuDidClickEditName(*this, *nowIndexPath);
    }
    // Drawn at rest the next time the menu shows.
    if (sender)
        sender->removeState(Ruvane::MacButton::State::hover);
}
