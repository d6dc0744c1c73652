#pragma once

#include <QImage>
#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class HTTPClient;

// Pictures named by an outside address (a device's wallpaper): fetched through the program's HTTP client and its
// certificate rules, only over https, only up to a size, and decoded only as a still image of a bounded size. The
// last few are kept decoded in memory. Main thread.
class RemoteImageLoader final {
public:
    static constexpr size_t kMaxBytes = size_t(16) * 1024 * 1024;
    // 8K and a little more.
    static constexpr qint64 kMaxPixels = qint64(40) * 1000 * 1000;
    static constexpr size_t kCachedImages = 8;
    static constexpr double kTimeout = 30;

    using Completion = std::function<void(std::optional<QImage>)>;

    static RemoteImageLoader& shared();
    RemoteImageLoader() = default;
    RemoteImageLoader(const RemoteImageLoader&) = delete;
    RemoteImageLoader& operator=(const RemoteImageLoader&) = delete;

    // The program hands over its one client; without one nothing is fetched.
    void setClient(std::shared_ptr<HTTPClient> client);

    // The completion runs once on the main queue, never inside this call: the picture, or nothing when the address
    // is not https, the fetch fails or answers other than 2xx, the body is too large or is not a picture we take.
    // Loads of one address while it is on its way share the one fetch.
    void load(const std::string& url, Completion completion);

    // The bytes as a picture, when they are one of the still-image formats taken and not too large.
    [[nodiscard]] static std::optional<QImage> decode(const std::string& bytes);
    [[nodiscard]] static bool isSecureAddress(const std::string& url);

private:
    void finish(const std::string& url, std::optional<QImage> image);

    std::shared_ptr<HTTPClient> client_;
    // Most recently used first.
    std::list<std::pair<std::string, QImage>> cache_;
    std::map<std::string, std::vector<Completion>> waiting_;
};
