#pragma once

#include "Common/UI/InteractiveToast.h"

#include <QWidget>
#include <functional>

// Tells the user the controlled computer will restart to install its update after a count-down, and offers to
// postpone. Either button runs its block and removes the toast.
class TriggerUpgradeTopToast final : public InteractiveToast {
public:
    TriggerUpgradeTopToast(std::function<void()> laterUpgradeBlock, std::function<void()> closeBlock);

    // The count-down's seconds in the title.
    void setSeconds(int seconds);
    [[nodiscard]] static QString title(int seconds);
};
