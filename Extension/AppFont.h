#pragma once

#include <QFont>
#include <QStringView>

// The interface font at a size in points and a weight. Regular, medium, semibold and light keep their weight; any
// other weight shows as regular. The family is Noto Sans CJK SC where installed (it covers Chinese), else the
// sans-serif face of the font configuration; the desktop theme's font is never taken.
[[nodiscard]] QFont appFont(int size, QFont::Weight weight = QFont::Normal);

// A font named by its face, as some views name it: the "PingFangSC-…" faces are the interface font of that weight,
// "CourierNewPS-BoldMT" is Liberation Mono Bold (another monospace face where it is missing); any other name falls
// back to the interface font.
[[nodiscard]] QFont namedFont(QStringView faceName, int size);
