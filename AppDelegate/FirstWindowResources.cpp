#include "AppDelegate/FirstWindowResources.h"

#include "Extension/AppFont.h"
#include "Resources/AssetImage.h"

#include <QFontMetrics>
#include <initializer_list>
#include <utility>

namespace {

using Face = std::pair<int, QFont::Weight>;

void prepare(std::initializer_list<const char*> images, std::initializer_list<Face> faces) {
    for (const char* name : images)
        (void)assetImage(QString::fromLatin1(name));
    // A face's first text loads its font engine and its fallbacks; the cache keeps them for the window's labels.
    for (const auto& [size, weight] : faces)
        (void)QFontMetrics(appFont(size, weight)).horizontalAdvance(QStringLiteral("Velkor"));
}

// The title bar both root windows draw.
constexpr std::initializer_list<const char*> kTitleBarImages = {
    "common_close_default",
    "common_close_press",
    "common_min_default",
    "common_min_pressed",
    "common_zoom_default",
    "common_zoom_pressed",
    "common_popTop_bar_left_disable_button_normal",
};

} // namespace

void FirstWindowResources::prepareHomeWindow() {
    prepare({"home_device_top_arrow_black",     "home_device_mine_icon",         "icon_device_controlling_count_blue",
             "home_device_all_device_icon",     "home_device_assistance_icon",   "icon_menu_fileTransfer_normal",
             "icon_menu_more_normal",           "icon_wallpaper_restart_board",  "icon_wallpaper_restart",
             "icon_wallpaper_restart_loading",  "icon_arrow_right_18",           "icon_wallpaper_controlled",
             "icon_device_app_manager_normal",  "icon_device_app_manager_hover", "icon_device_app_manager_press",
             "icon_device_app_manager_disable", "icon_device_plusapp",           "icon_top_controlled_bg",
             "icon_top_controlled_computer",    "icon_top_controlled_arrow",     "icon_device_lise_tips_14",
             "icon_device_list_close_22"},
            {{11, QFont::Normal},
             {12, QFont::Normal},
             {13, QFont::Normal},
             {14, QFont::Normal},
             {14, QFont::DemiBold},
             {15, QFont::Medium},
             {17, QFont::Normal},
             {17, QFont::DemiBold}});
    prepare(kTitleBarImages, {});
}

void FirstWindowResources::prepareStartWindow(ProductLineType line) {
    if (line == ProductLineType::velkor)
        prepare({"login_back_image", "icon_login_logo", "google_icon", "home_icon_loading"},
                {{12, QFont::Normal}, {14, QFont::DemiBold}});
    prepare(kTitleBarImages, {});
}
