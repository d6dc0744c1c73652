/*
 * Maps a remote cursor type to what is shown locally, in two steps. Types with a matching system
 * shape are answered first, the rest go through an image name to a pixmap cursor, and a type with
 * neither gets the arrow. The input view's variant builds on the same path, then takes the
 * finished cursor apart again into PNG bytes, size and hot spot.
 */
#include "Module/ControlDevice/View/RemoteCursorShape.h"

#include "Resources/AssetImage.h"

#include <QBuffer>
#include <QPixmap>
#include <algorithm>

namespace {

// The system arrow is drawn in this box on the supported desktops.
constexpr int kArrowSide = 32;

} // namespace

// Both callers read the first character of the result to learn whether a type has an image, so it
// must never be null.
const char* localCursorImageName(CursorType type) {
    switch (type) {
    case CursorType::wait:
        return "cursor_win_wait";
    case CursorType::up:
        return "cursor_win_arrow_up";
    case CursorType::size:
    case CursorType::sizeAll:
        return "cursor_win_size_all";
    case CursorType::sizeNWSE:
        return "cursor_win_size_nwse";
    case CursorType::sizeNESW:
        return "cursor_win_size_nesw";
    case CursorType::appStarting:
        return "cursor_win_busy";
    case CursorType::help:
        return "cursor_win_help";
    case CursorType::pin:
        return "cursor_win_pin";
    case CursorType::person:
        return "cursor_win_person";
    default:
        return "";
    }
}

QCursor localCursor(CursorType type) {
    switch (type) {
    case CursorType::iBeam:
        return QCursor(Qt::IBeamCursor);
    case CursorType::cross:
        return QCursor(Qt::CrossCursor);
    case CursorType::sizeWE:
        return QCursor(Qt::SizeHorCursor);
    case CursorType::sizeNS:
        return QCursor(Qt::SizeVerCursor);
    case CursorType::no:
        return QCursor(Qt::ForbiddenCursor);
    case CursorType::hand:
        return QCursor(Qt::PointingHandCursor);
    default:
        break;
    }
    const char* name = localCursorImageName(type);
    if (*name == '\0')
        return QCursor(Qt::ArrowCursor);
    QPixmap image = assetImage(QString::fromLatin1(name));
    // An image without a width or height is left unscaled, which also keeps the divisions below
    // away from zero.
    if (image.width() > 0 && image.height() > 0) {
        // The larger ratio wins, so the shorter side is the one brought to 32: a 64 by 64 image
        // gets 0.5 and becomes 32 by 32.
        const double scale = std::max(double(kArrowSide) / image.width(), double(kArrowSide) / image.height());
        image = image.scaled(int(image.width() * scale), int(image.height() * scale), Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    }
    return QCursor(image, kArrowSide / 2, kArrowSide / 2);
}

LocalCursor inputViewCursor(const LocalCursor& cursor) {
    if (!cursor.systemCursor || *localCursorImageName(*cursor.systemCursor) == '\0')
        return cursor;
    const QCursor shape = localCursor(*cursor.systemCursor);
    const QPixmap image = shape.pixmap();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // If the shape yields no pixmap or the PNG cannot be written, the caller gets its own cursor
    // back, not a half-filled one.
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return cursor;
    LocalCursor drawn;
    drawn.imageData.assign(bytes.begin(), bytes.end());
    drawn.size = {double(image.width()), double(image.height())};
    drawn.hotSpot = {double(shape.hotSpot().x()), double(shape.hotSpot().y())};
    return drawn;
}
