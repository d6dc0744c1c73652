#pragma once

#include "Common/Tools/LocalMouse/CursorType.h"
#include "Common/Tools/LocalMouse/LocalMouse.h"

#include <QCursor>

// The local cursor shown over the picture for a remote standard cursor: a system shape where one matches, else an
// image of the same shape, scaled to the arrow's size with its hot spot at the centre.
[[nodiscard]] QCursor localCursor(CursorType type);

// The asset image behind a remote shape; empty for those shown with a system shape.
[[nodiscard]] const char* localCursorImageName(CursorType type);

// The cursor for the input view: a remote standard shape drawn from an image becomes that image with its centred hot
// spot; system shapes and the remote side's own images stay as they are.
[[nodiscard]] LocalCursor inputViewCursor(const LocalCursor& cursor);
