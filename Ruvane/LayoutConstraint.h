#pragma once

namespace Ruvane {

// A size rule a view keeps for itself (a height equal to its measured content, say). The kit's layouts read it
// where the view is placed; a lower priority gives way to the placing layout's own rules.
struct LayoutConstraint {
    double constant = 0;
    bool active = false;
    double priority = 1000;
};

} // namespace Ruvane
