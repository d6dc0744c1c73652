#include "Common/UI/ReturnPressesFocusedButton.h"

#include "Ruvane/KeyboardActivation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr const char* kObjectName = "velkorReturnPressesFocusedButton";

// Whether this window of ours takes Return on a focused button as a press; what the button's own class or its
// dialog does with Return is left to them.
bool takesReturn(const QAbstractButton& button) {
    if (!button.isEnabled() || !button.isVisible() || !button.hasFocus())
        return false;
    // Check boxes and radio buttons answer Space alone.
    if (qobject_cast<const QCheckBox*>(&button) || qobject_cast<const QRadioButton*>(&button))
        return false;
    if (auto* push = qobject_cast<const QPushButton*>(&button); push && (push->autoDefault() || push->isDefault()))
        return false;
    for (const QWidget* w = &button; w; w = w->parentWidget())
        if (qobject_cast<const QDialog*>(w))
            return false;
    return true;
}

} // namespace

void ReturnPressesFocusedButton::install() {
    if (qApp && !qApp->findChild<QObject*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly))
        new ReturnPressesFocusedButton(qApp);
}

ReturnPressesFocusedButton::ReturnPressesFocusedButton(QObject* parent) : QObject(parent) {
    setObjectName(QString::fromLatin1(kObjectName));
    if (qApp)
        qApp->installEventFilter(this);
}

bool ReturnPressesFocusedButton::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Space || !Ruvane::isActivationKey(*key) || !takesReturn(*button))
        return false;
    button->click();
    return true;
}
