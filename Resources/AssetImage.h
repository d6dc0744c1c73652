#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The image of an asset name, drawn at its own size for the screen's pixel ratio; repeated requests are served from
// the pixmap cache. A name the catalogue lacks means the program was packaged without it, and ends the program.
[[nodiscard]] QPixmap assetImage(const QString& name);
// How many asset images this process has drawn rather than served from the cache; for tests.
[[nodiscard]] int assetImageDrawCount();

// The same asset as an icon drawn afresh at whatever size and pixel ratio it is asked for: never a scaled bitmap.
[[nodiscard]] QIcon assetIcon(const QString& name);
