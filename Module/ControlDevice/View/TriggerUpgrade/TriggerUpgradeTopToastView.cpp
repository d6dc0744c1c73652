#include "Module/ControlDevice/View/TriggerUpgrade/TriggerUpgradeTopToastView.h"

#include "Common/UI/CustomLabel.h"
#include "Resources/LocalizedTable.h"

TriggerUpgradeTopToastView::TriggerUpgradeTopToastView(std::function<void()> laterUpgradeBlock,
                                                       std::function<void()> closeBlock)
    : InteractiveToast(title(10),
                       QString::fromStdString(LocalizedTable::text("Control.Trigger.Upgrade.Top.Toast.later")),
                       std::move(laterUpgradeBlock), std::move(closeBlock)) {}

QString TriggerUpgradeTopToastView::title(int seconds) {
    return QString::fromStdString(
        LocalizedTable::formatted("Control.Trigger.Upgrade.Top.Toast.title", std::to_string(seconds)));
}

void TriggerUpgradeTopToastView::setTitle(const QString& title) {
    titleLabel()->setStringValue(title);
    layoutSubviews();
}
