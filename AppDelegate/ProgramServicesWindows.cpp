#include "AppDelegate/ProgramServicesWindows.h"

#include "Common/UI/FocusRing.h"
#include "Module/ControlDevice/Window/ControlDeviceWindow.h"
#include "Platform/linux/X11WindowHints.h"

#include <QGuiApplication>

void ProgramServicesWindows::install() {
#include "Common/UI/FocusRing.h"
#include "Module/ControlDevice/Window/ControlDeviceWindow.h"
}
