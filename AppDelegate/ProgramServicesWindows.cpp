#include "AppDelegate/ProgramServicesWindows.h"

#include "Common/UI/FocusRing.h"
#include "Common/UI/KitAccessibility.h"
#include "Common/UI/ReturnPressesFocusedButton.h"
#include "Module/ControlDevice/Window/ControlDeviceWindow.h"
#include "Platform/linux/X11WindowHints.h"

#include <QGuiApplication>

void ProgramServicesWindows::install() {
    if (!qApp)
        return;
    qApp->installEventFilter(new ReshownWindowsStartNormal(qApp));
    ControlDeviceWindow::setFullScreenProvider(&windowSystemTakesFullScreen);
    FocusRing::install();
    KitAccessibility::install();
    ReturnPressesFocusedButton::install();
}
