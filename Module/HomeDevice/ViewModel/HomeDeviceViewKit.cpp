#include "Module/HomeDevice/ViewModel/HomeDeviceViewKit.h"

HomeDeviceViewKit& HomeDeviceViewKit::shared() {
    static HomeDeviceViewKit kit;
    return kit;
}
