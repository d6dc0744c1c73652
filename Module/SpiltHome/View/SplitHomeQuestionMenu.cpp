#include "Module/SpiltHome/View/SplitHomeQuestionMenu.h"

#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"

SplitHomeQuestionMenu::SplitHomeQuestionMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {
    QAction* about = addAction(QIcon(assetImage("icon_spilt_home_question_about")),
                               QString::fromStdString(Localizable::Setting::Menu::about()));
    about->setData(4);
    connect(about, &QAction::triggered, this, [this, about] { clickItem(about->data().toInt()); });
}

void SplitHomeQuestionMenu::clickItem(int tag) {
    const auto action = questionMenuAction(tag);
    if (!action)
        return;
    if (auto delegate = menuDelegate.lock())
        delegate->toolBarMenuAction(*action);
}
