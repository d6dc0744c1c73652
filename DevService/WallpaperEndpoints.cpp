#include "DevService/WallpaperEndpoints.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <map>
#include <mutex>
#include <vector>

namespace DevServiceWallpapers {

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::string_view kLocalPrefix = "https://127.0.0.1/";

// The demo applications' pictures beside the wallpapers, drawn the same way at their own sizes.
struct Kind {
    std::string_view prefix;
    int width;
    int height;
};
constexpr Kind kKinds[] = {{kPathPrefix, kWidth, kHeight},
                           {kIconPathPrefix, 300, 300},
                           {kCoverPathPrefix, 424, 200},
                           {kWhatsNewPathPrefix, 1316, 600}};

bool validName(std::string_view name) {
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name) {
        if (!(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9') && c != '-' && c != '_')
            return false;
    }
    return true;
}

// A diagonal dusk gradient with a few soft discs; the name shifts the hues so two devices look different.
std::vector<uint8_t> draw(std::string_view name, int width, int height) {
    unsigned seed = 0;
    for (char c : name)
        seed = seed * 31 + uint8_t(c);
    const double shift = double(seed % 360) / 360.0;
    struct Disc {
        double x, y, r;
    };
    const Disc discs[] = {{0.25, 0.35, 0.22}, {0.7, 0.6, 0.3}, {0.55, 0.2, 0.12}};
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            const double t = (u + v) / 2;
            double light = 0;
            for (const auto& d : discs) {
                const double dx = (u - d.x) * width / height, dy = v - d.y;
                light += std::max(0.0, 1 - std::sqrt(dx * dx + dy * dy) / d.r) * 0.35;
            }
            const double phase = 6.2831853 * (shift + t * 0.3);
            uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
            p[0] = uint8_t(std::clamp(40 + 60 * std::sin(phase) + 160 * light + 80 * t, 0.0, 255.0));
            p[1] = uint8_t(std::clamp(50 + 40 * std::sin(phase + 2) + 140 * light, 0.0, 255.0));
            p[2] = uint8_t(std::clamp(120 + 60 * std::sin(phase + 4) + 120 * light - 40 * t, 0.0, 255.0));
        }
    }
    return rgb;
}

std::string encode(const std::vector<uint8_t>& rgb, int width, int height) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[size_t(info.next_scanline) * width * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return bytes;
}

} // namespace

std::string picture(std::string_view name, int width, int height) {
    if (!validName(name))
        return {};
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> drawn;
    const std::string key = std::string(name) + "@" + std::to_string(width) + "x" + std::to_string(height);
    std::lock_guard lock(mutex);
    if (auto found = drawn.find(key); found != drawn.end())
        return found->second;
    return drawn.emplace(key, encode(draw(name, width, height), width, height)).first->second;
}

std::string picture(std::string_view name) {
    return picture(name, kWidth, kHeight);
}

bool answer(const httplib::Request& req, const std::string& path, httplib::Response& res) {
    const Kind* kind = nullptr;
    for (const auto& candidate : kKinds) {
        if (path.starts_with(candidate.prefix))
            kind = &candidate;
    }
    if (req.method != "GET" || !kind || !path.ends_with(".jpg"))
        return false;
    const std::string_view file = std::string_view(path).substr(kind->prefix.size());
    const std::string bytes = picture(file.substr(0, file.size() - 4), kind->width, kind->height);
    if (bytes.empty()) {
        res.status = 404;
        res.set_content("Not Found", "text/plain");
        return true;
    }
    res.status = 200;
    res.set_content(bytes, "image/jpeg");
    return true;
}

std::string ownAddress(const std::string& url, std::string_view address) {
    if (address.empty() || !url.starts_with(kLocalPrefix))
        return url;
    return std::string(address) + "/" + url.substr(kLocalPrefix.size());
}

} // namespace DevServiceWallpapers
