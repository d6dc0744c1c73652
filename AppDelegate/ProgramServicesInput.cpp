#include "AppDelegate/ProgramServicesInput.h"

#include "Common/ExternalDevice/GamePad/ExternalDeviceManager.h"
#include "Module/ControlEvent/ControlEventManager.h"
#include "Module/ControlEvent/IOKitForPoint/IOKitForPointManager.h"
#include "Module/ControlEvent/View/ControlEventView.h"
#include "Platform/linux/X11InputBackends.h"

void ProgramServicesInput::installDesktopBackends() {
    ControlEventManager::setKeyboardTap(X11InputBackends::makeKeyboardTap());
    ControlEventManager::setCursorControl(X11InputBackends::makeCursorControl());
    IOKitForPointManager::setRawPointer(X11InputBackends::makeRawPointer());
    ControlEventView::installImageSizeReader();
}

void ProgramServicesInput::installGameControllers() {
    ExternalDeviceManager::shared().setGameControllersSource([] { return SdlGameControllers::make(); });
}
