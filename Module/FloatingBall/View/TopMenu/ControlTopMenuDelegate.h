#pragma once

class QAbstractButton;
class QWidget;

// What the top-menu variant of the control window reports: its panels' switches, its buttons and the choices of
// its secondary menus. Nothing implements it yet.
class ControlTopMenuDelegate {
public:
    virtual ~ControlTopMenuDelegate() = default;
    virtual void clickPlayVoice(QAbstractButton* button) = 0;
    virtual void clickSendShortcut(QAbstractButton* button) = 0;
    virtual void clickGameMode(QAbstractButton* button) = 0;
    virtual void clickUseMacShortcut(QAbstractButton* button) = 0;
    virtual void clickSwitchScreen() = 0;
    virtual void clickTopMenu(int index, QAbstractButton* button) = 0;
    virtual void clickSecondaryMenu(QWidget* menu, QAbstractButton* button) = 0;
};
