#pragma once

class QLineEdit;

// Gives a field the editing shortcuts of the interface (select all, copy, paste, cut, undo, redo with the primary
// modifier) while it is editable; Escape ends editing by taking the focus away.
void installTextFieldShortcuts(QLineEdit& field);
