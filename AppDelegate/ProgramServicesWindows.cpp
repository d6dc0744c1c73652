#include "AppDelegate/ProgramServicesWindows.h"

#include "Common/UI/FocusRing.h"
#include "Platform/linux/X11WindowHints.h"

#include <QGuiApplication>

void ProgramServicesWindows::install() {
    if (!qApp)
        return;
    qApp->installEventFilter(new ReshownWindowsStartNormal(qApp));
    FocusRing::install();
}
