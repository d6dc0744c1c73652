#include "Module/ControlDevice/View/TriggerUpgrade/TriggerUpgradeTopToast.h"

#include "Common/UI/CustomLabel.h"
#include "Resources/LocalizedTable.h"

TriggerUpgradeTopToast::TriggerUpgradeTopToast(std::function<void()> laterUpgradeBlock,
                                               std::function<void()> closeBlock)
    : InteractiveToast(title(10),
                       QString::fromStdString(LocalizedTable::text("Control.Trigger.Upgrade.Top.Toast.later")),
                       std::move(laterUpgradeBlock), std::move(closeBlock)) {}

QString TriggerUpgradeTopToast::title(int seconds) {
    return QString::fromStdString(
        LocalizedTable::formatted("Control.Trigger.Upgrade.Top.Toast.title", std::to_string(seconds)));
}

void TriggerUpgradeTopToast::setSeconds(int seconds) {
    titleLabel()->setStringValue(title(seconds));
    layoutSubviews();
}
