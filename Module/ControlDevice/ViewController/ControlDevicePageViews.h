/*
 * Holds the control page's view handles and shared unlock objects in one plain struct. The widgets
 * sit in QPointers, which turn null by themselves when a widget is destroyed, so a handle has to
 * be tested before each use. The unlock model, biometrics, host and flow sit in owning smart
 * pointers instead.
 */
#pragma once

#include "Common/UI/InteractiveToast.h"
#include "Module/ControlDevice/View/RecordTipButton/RecordTipButton.h"
#include "Module/ControlDevice/View/RecordTipView/RecordTipView.h"
#include "Module/ControlDevice/View/SilentUpgrade/SilentUpgradeLoading.h"
#include "Module/ControlDevice/View/TriggerUpgrade/TriggerUpgradeTopToastView.h"
#include "Module/ControlDevice/View/Unlock/RemoteUnlockFlow.h"
#include "Module/ControlDevice/View/Unlock/UnlockGuideView.h"
#include "Module/ControlDevice/View/Unlock/UnlockProgressBar.h"
#include "Module/ControlDevice/View/WindowTab/ControlDeviceTitleBar.h"

#include <QPointer>
#include <memory>

class QuickUnlockViewModel;

// The control page's views and state of the second part: the title bar, tips, unlock views, the upgrade overlay
// and toasts.
struct ControlDevicePageViews {
    QPointer<ControlDeviceTitleBar> titleBar;
    QPointer<RecordTipButton> recordTipButton;
    QPointer<RecordTipView> recordTipView;
    QPointer<UnlockProgressBar> unlockBarView;
    QPointer<UnlockGuideView> unlockGuideView;
    QPointer<SilentUpgradeLoading> silentUpgradeLoading;
    QPointer<InteractiveToast> noSupportRealColorToast;
    QPointer<TriggerUpgradeTopToastView> topToast;
    std::shared_ptr<QuickUnlockViewModel> quickUnlockModel;
    std::shared_ptr<UnlockBiometrics> biometrics;
    // Declared ahead of unlockFlow: members are destroyed in reverse order, so the struct lets go
    // of the flow before the host goes.
    std::unique_ptr<RemoteUnlockFlow::Host> unlockHost;
    std::shared_ptr<RemoteUnlockFlow> unlockFlow;
};
