#pragma once

#include <QObject>

// Return and Enter press the focused push button or pop-up button as Space does, in every window of the program.
// Dialogs keep their own rule (Return goes to their default button), and a button that already answers Return
// itself is left to do so. One per program, on the application object.
class ReturnPressesFocusedButton final : public QObject {
public:
    // Once per program: a second call finds it already on the application object.
    static void install();
    explicit ReturnPressesFocusedButton(QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
