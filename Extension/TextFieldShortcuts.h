#pragma once

class QCoreApplication;
class QLineEdit;

// Gives a field the editing shortcuts of the interface (select all, copy, paste, cut, undo, redo with the primary
// modifier) while it is editable; Escape ends editing by taking the focus away.
void installTextFieldShortcuts(QLineEdit& field);

// The same for every field of the application, present and future. A field that handles Escape itself keeps it:
// editing ends only when the key leaves the field unhandled, and the key then goes on to the window as before.
// Installing twice changes nothing.
void installTextFieldShortcutsEverywhere(QCoreApplication& application);
