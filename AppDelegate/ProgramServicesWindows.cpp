#include "AppDelegate/ProgramServicesWindows.h"

#include "Module/ControlDevice/Window/ControlDeviceWindow.h"
#include "Platform/linux/X11WindowHints.h"

#include <QGuiApplication>

void ProgramServicesWindows::install() {
    if (qApp)
        qApp->installEventFilter(new ReshownWindowsStartNormal(qApp));
    ControlDeviceWindow::setFullScreenProvider(&windowSystemTakesFullScreen);
}
