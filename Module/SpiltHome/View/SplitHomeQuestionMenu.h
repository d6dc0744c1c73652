#pragma once

#include "Module/SpiltHome/ViewModel/SpiltHomeToolBarMenuAction.h"

#include <QMenu>
#include <memory>

// The toolbar's help menu: one About item. A chosen item's tag becomes an action code for the home window.
class SplitHomeQuestionMenu final : public QMenu {
public:
    explicit SplitHomeQuestionMenu(const QString& title, QWidget* parent = nullptr);

    std::weak_ptr<SpiltHomeToolBarMenuDelegate> menuDelegate;

    // The item action: tags of help-menu codes reach the delegate, any other does nothing.
    void clickItem(int tag);
};
