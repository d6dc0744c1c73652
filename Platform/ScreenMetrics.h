#pragma once

// The first screen as the window system reports it: size in points (device-independent pixels) and density.
struct ScreenMetrics {
    double width = 0;
    double height = 0;
    double dotsPerInch = 0;
};
