#include "Module/AppSetting/Window/AppSettingWindow.h"

#include "Module/AppSetting/ViewController/AppSettingViewController.h"
#include "Resources/Localizable.h"

#include <QShortcut>

AppSettingWindow::AppSettingWindow()
    : BaseWindow(Ruvane::Rect(0, 0, AppSettingViewController::kWidth, AppSettingViewController::kHeight),
                 titled | closable | miniaturizable | fullSizeContentView) {
    setWindowTitle(QString::fromStdString(Localizable::Home::ToolBar::User::setting()));
    setMovableByWindowBackground(true);
    // Escape closes the page as its close button does; a list open on the page takes its own Escape first.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] { close(); });
}
