#include "Module/FloatingBall/View/TopMenu/WindowSettingMenu.h"

#include "Module/ControlDevice/Model/CustomVideoConfigStore.h"

void WindowSettingMenu::updateDeviceIdentify() {
    SecondaryMenuBaseView::updateDeviceIdentify();
    if (!deviceIdentify)
        return;
    if (const auto saved = CustomVideoConfigStore::entry(*deviceIdentify))
        nowSelectedIndex = int(saved->renderMode);
}
