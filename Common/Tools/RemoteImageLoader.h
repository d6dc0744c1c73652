#pragma once

#include <QImage>
#include <cstddef>
#include <filesystem>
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
// last few are kept decoded in memory and, once a folder is set, the fetched bytes on disk, where they pass the
// same checks when read back. Main thread.
class RemoteImageLoader final {
public:
    static constexpr size_t kMaxBytes = size_t(16) * 1024 * 1024;
    // 8K and a little more.
    static constexpr qint64 kMaxPixels = qint64(40) * 1000 * 1000;
    static constexpr size_t kCachedImages = 8;
    static constexpr double kTimeout = 30;
    // Files kept on disk; the least recently written go first.
    static constexpr size_t kDiskCachedFiles = 256;

    using Completion = std::function<void(std::optional<QImage>)>;

    static RemoteImageLoader& shared();
    RemoteImageLoader() = default;
    RemoteImageLoader(const RemoteImageLoader&) = delete;
    RemoteImageLoader& operator=(const RemoteImageLoader&) = delete;

    // The program hands over its one client; without one nothing is fetched.
    void setClient(std::shared_ptr<HTTPClient> client);
    // The folder of the disk cache, private to the user; empty: no disk cache.
    void setDiskCacheFolder(std::filesystem::path folder);
    // The file an address is kept in; empty without a folder.
    [[nodiscard]] std::filesystem::path diskCacheFile(const std::string& url) const;

    // The completion runs once on the main queue, never inside this call: the picture, or nothing when the address
    // is not https, the fetch fails or answers other than 2xx, the body is too large or is not a picture we take.
    // Loads of one address while it is on its way share the one fetch.
    void load(const std::string& url, Completion completion);

    // The bytes as a picture, when they are one of the still-image formats taken and not too large.
    [[nodiscard]] static std::optional<QImage> decode(const std::string& bytes);
    [[nodiscard]] static bool isSecureAddress(const std::string& url);

private:
    void fetch(const std::string& url);
    void finish(const std::string& url, std::optional<QImage> image);
    static void store(const std::filesystem::path& file, const std::string& bytes);

    std::shared_ptr<HTTPClient> client_;
    std::filesystem::path diskFolder_;
    // Most recently used first.
    std::list<std::pair<std::string, QImage>> cache_;
    std::map<std::string, std::vector<Completion>> waiting_;
};
