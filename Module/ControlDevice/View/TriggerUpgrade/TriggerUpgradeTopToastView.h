#pragma once

#include "Common/UI/InteractiveToast.h"

#include <QWidget>
#include <functional>

// Tells the user the controlled computer will restart to install its update after a count-down, and offers to
// postpone. Either button runs its block and removes the toast.
class TriggerUpgradeTopToastView final : public InteractiveToast {
public:
    TriggerUpgradeTopToastView(std::function<void()> laterUpgradeBlock, std::function<void()> closeBlock);

    // The count-down's text.
    void setTitle(const QString& title);
    [[nodiscard]] static QString title(int seconds);
};
