#pragma once

#include <optional>

// Answers about screens and the main window for the pages and sessions that size themselves to them. The rules
// work on facts the interface layer reads from the toolkit (UIAdaptor+Qt.h).
class UIAdaptor final {
public:
    UIAdaptor() = delete;

    struct Size {
        double width = 0;
        double height = 0;
        friend bool operator==(const Size&, const Size&) = default;
    };

    struct ScreenFacts {
        // The screen's full frame.
        Size frame;
        // The top inset of the screen's safe area (a notch); 0 without one.
        double safeAreaTopInset = 0;
        // The main menu's bar height; nothing when the program has no main menu of that kind.
        std::optional<double> menuBarHeight;
        bool menuBarVisible = false;
    };

    struct TitleBarFacts {
        bool hasMainWindow = false;
        // The main window's controller is the home window controller or derives from it.
        bool isHomeWindowKind = false;
        // The height of the view holding the window's zoom button, when it has one.
        std::optional<double> zoomButtonSuperviewHeight;
        bool hasToolbar = false;
    };

    // The size a remote picture may use on the screen: the frame less the menu bar last seen, unless the menu bar
    // is hidden on a screen without a notch. The Dock is never subtracted.
    [[nodiscard]] static Size getCanUseScreenSize(const ScreenFacts& screen);
    // The screen's highest frame rate, 30 when it reports none.
    [[nodiscard]] static int getMaxFps(double maximumFramesPerSecond);
    [[nodiscard]] static double titleBarHeight(const TitleBarFacts& facts);

    // The last non-zero menu-bar height seen, 0 before any.
    [[nodiscard]] static double cachedMenuBarHeight();
    // Keeps the screen's menu-bar height when it reports one other than 0; answers the height kept.
    static double rememberMenuBarHeight(const ScreenFacts& screen);
    static void resetForTesting();
};
