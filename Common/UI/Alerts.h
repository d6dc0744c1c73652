#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Error;
class QCheckBox;
class QMessageBox;
class QWidget;

// Shows an alert as a sheet of a window (SheetAttachment): it holds that window only, without a frame of its own,
// hanging under the window's title area. The completion gets the index of the pressed button in the order given.
// The alert deletes itself when it closes.
QMessageBox* showAlert(QWidget* window, const QString& message, const QString& informativeText,
                       const std::optional<QPixmap>& icon, const QStringList& buttons,
                       std::function<void(int index)> completion);

// The same sheet holding every window of the program until it is answered, with an optional check box (which it
// takes) under its texts.
QMessageBox* showProgramAlert(QWidget* window, const QString& message, const QString& informativeText,
                              const std::optional<QPixmap>& icon, const QStringList& buttons, QCheckBox* checkBox,
                              std::function<void(int index)> completion);

// The question before taking a device over from the one controlling it, to open an application or its desktop;
// its first button runs `takeOver`.
QMessageBox* showTakeOverAlert(QWidget* window, bool withApplication, std::function<void()> takeOver);

struct ErrorAlertTexts {
    QString title;
    QString message;
    QString button;
    friend bool operator==(const ErrorAlertTexts&, const ErrorAlertTexts&) = default;
};

// The texts of the common error alert: the defaults while offline when asked to check the network, otherwise
// what is given, falling back to the error's description and then to the defaults.
[[nodiscard]] ErrorAlertTexts errorAlertTexts(const std::optional<QString>& title,
                                              const std::optional<QString>& message,
                                              const std::optional<QString>& buttonTitle,
                                              const std::optional<Error>& error, bool checkNetwork, bool reachable);

// The common error alert, on the active window; nothing shows when no window is active. Callable from any
// thread: it always continues on the main queue.
void showErrorAlert(const std::optional<QString>& title, const std::optional<QString>& message,
                    const std::optional<QString>& buttonTitle, const std::optional<Error>& error, bool checkNetwork);
