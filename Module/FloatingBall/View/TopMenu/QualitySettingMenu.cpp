/*
 * Selects the button numbered by the device's saved frameQuality; without a key or entry, the
 * selection stays unchanged.
 */
#include "Module/FloatingBall/View/TopMenu/QualitySettingMenu.h"

#include "Module/ControlDevice/Model/CustomVideoConfigStore.h"

void QualitySettingMenu::updateDeviceIdentify() {
    SecondaryMenuBaseView::updateDeviceIdentify();
    if (!deviceIdentify)
        return;
    if (const auto saved = CustomVideoConfigStore::entry(*deviceIdentify))
        nowSelectedIndex = saved->frameQuality;
}
