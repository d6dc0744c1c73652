#include "Module/Home/View/TitleMenuView/HomeMenuPlacement.h"

namespace HomeMenuPlacement {

Ruvane::Point functionMenuLocation(const Ruvane::Rect& buttonFrame, bool oversea) {
    return {buttonFrame.x - (oversea ? 69 : 99), buttonFrame.y - 12};
}

Ruvane::Point toTopLeft(const Ruvane::Point& point, double height) {
    return {point.x, height - point.y};
}

} // namespace HomeMenuPlacement
