#pragma once

#include <QKeyEvent>

namespace Ruvane {

// Space, Return or Enter with no chord: what presses a focused button here, as the desktop's own buttons answer.
inline bool isActivationKey(const QKeyEvent& event) {
    const auto chord = event.modifiers() & ~Qt::KeypadModifier;
    if (chord != Qt::NoModifier || event.isAutoRepeat())
        return false;
    return event.key() == Qt::Key_Space || event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

} // namespace Ruvane
