#pragma once

#include "Common/UI/BaseWindow.h"

namespace VelkorUpdater {

// The updater's one window: 640 × 480, titled and closable with the content under a transparent title bar (only
// the close button shows), neither resizable nor miniaturisable, moved by its background. Whatever is asked of
// it, it comes out that way.
class UpdaterWindow final : public BaseWindow {
public:
    static constexpr double kWidth = 640;
    static constexpr double kHeight = 480;

    UpdaterWindow();
    UpdaterWindow(const Ruvane::Rect& contentRect, unsigned styleMask);
};

} // namespace VelkorUpdater
