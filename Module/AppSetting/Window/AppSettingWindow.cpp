#include "Module/AppSetting/Window/AppSettingWindow.h"

#include "Module/AppSetting/ViewController/AppSettingViewController.h"
#include "Resources/Localizable.h"

AppSettingWindow::AppSettingWindow()
    : BaseWindow(Ruvane::Rect(0, 0, AppSettingViewController::kWidth, AppSettingViewController::kHeight),
                 titled | closable | miniaturizable | fullSizeContentView) {
    setWindowTitle(QString::fromStdString(Localizable::Home::ToolBar::User::setting()));
    setMovableByWindowBackground(true);
}
