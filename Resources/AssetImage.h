#pragma once

#include <QPixmap>
#include <QString>

// The image of an asset name, drawn at its own size for the screen's pixel ratio; repeated requests are served from
// the pixmap cache. A name the catalogue lacks means the program was packaged without it, and ends the program.
[[nodiscard]] QPixmap assetImage(const QString& name);
