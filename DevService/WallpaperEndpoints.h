#pragma once

#include <httplib.h>
#include <string>
#include <string_view>

// The demo devices' wallpapers, applications' pictures and what's-new pictures, served beside the API under
// /static/<kind>/<name>.jpg: a picture drawn once per name and size, the same on every request.
namespace DevServiceWallpapers {

inline constexpr std::string_view kPathPrefix = "/static/wallpapers/";
// The demo applications' icons (300 x 300) and covers (424 x 200), drawn the same way.
inline constexpr std::string_view kIconPathPrefix = "/static/icons/";
inline constexpr std::string_view kCoverPathPrefix = "/static/covers/";
// The pictures of the what's-new pages (1316 x 600, twice the sheet's picture area).
inline constexpr std::string_view kWhatsNewPathPrefix = "/static/whatsnew/";

// Answers the request when its path is a wallpaper's; false leaves it to the API.
bool answer(const httplib::Request& req, const std::string& path, httplib::Response& res);

// The JPEG bytes of the named wallpaper; empty for a name that is not one.
std::string picture(std::string_view name);
// The same for a picture of another kind, at that kind's size.
std::string picture(std::string_view name, int width, int height);

// The account keeps addresses on "https://127.0.0.1/"; a reply names the running service's own address instead.
std::string ownAddress(const std::string& url, std::string_view address);

} // namespace DevServiceWallpapers
