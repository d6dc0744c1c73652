#include "Module/Assistance/View/AssistanceTextFiledCell.h"

Ruvane::Rect AssistanceTextFiledCell::limitedTextRect(const Ruvane::Rect& bounds, double naturalHeight) {
    const double y = bounds.height > naturalHeight ? bounds.y + (bounds.height - naturalHeight) / 2 : bounds.y;
    return {kTextX, y, kTextWidth, naturalHeight};
}
