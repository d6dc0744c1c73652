#pragma once

#include <QFont>
#include <QPalette>

class QApplication;

// The program's one look, the light one, whatever the desktop brings: the Fusion style, a palette whose every role
// is a colour of the asset catalogue, and the app font as the font of every widget that names none of its own.
namespace LightAppearance {

[[nodiscard]] QPalette palette();
[[nodiscard]] QPalette toolTipPalette();
[[nodiscard]] QFont font();

// Puts the look on the application wherever it differs: style, style sheet, palettes (also per widget class),
// fonts (also per widget class) and the tooltips'.
void apply();

// Applies the look and keeps it: a desktop theme that sets its palette, font, style or style sheet later (on the
// first turn of the event loop, or when its settings change) has it set back, and every widget is told.
void install(QApplication& application);

} // namespace LightAppearance
