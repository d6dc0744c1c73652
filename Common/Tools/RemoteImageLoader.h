#pragma once

#include "Platform/Error.h"

#include <QImage>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class HTTPClient;

// Pictures named by an outside address (wallpapers, application icons and covers): fetched through the program's
// HTTP client and its certificate rules, only over http or https, only up to a size, and decoded only as a still
// image of a bounded size. Decoded pictures are kept in memory up to a budget of pixel bytes and, once a folder is
// set, the fetched bytes on disk, where they pass the same checks when read back. Main thread.
class RemoteImageLoader final {
public:
    static constexpr size_t kMaxBytes = size_t(10) * 1024 * 1024;
    // 8K and a little more.
    static constexpr qint64 kMaxPixels = qint64(40) * 1000 * 1000;
    // Decoded bytes kept in memory: a list of several hundred icons and a few wallpapers. The latest picture is
    // kept even when it alone is larger.
    static constexpr qint64 kMemoryCacheBytes = qint64(256) * 1024 * 1024;
    // Icons of up to 256 × 256 the budget holds at the least.
    static constexpr size_t kCachedImages = size_t(kMemoryCacheBytes / (qint64(256) * 256 * 4));
    static constexpr double kTimeout = 30;
    // Files kept on disk; the least recently written go first.
    static constexpr size_t kDiskCachedFiles = 1024;

    static constexpr std::string_view errorDomain = "RemoteImageLoader";
    enum ErrorCode : int {
        // Not an http or https address with a host, or nothing to fetch it with.
        unsupportedAddress = 1,
        // Answered, but not with 2xx.
        badStatus = 2,
        // Answered with something that is not a picture we take.
        notAPicture = 3,
    };

    // How one load ended. `finished`: the address was read to the end (from a cache or an answer); an error with
    // `finished` false means the fetch never completed. A picture comes only without an error.
    struct Outcome {
        std::optional<QImage> image;
        std::optional<Error> error;
        bool finished = false;
    };

    using Completion = std::function<void(std::optional<QImage>)>;
    using OutcomeCompletion = std::function<void(const Outcome&)>;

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
    // is not http(s), the fetch fails or answers other than 2xx, the body is too large or is not a picture we take.
    // Loads of one address while it is on its way share the one fetch.
    void load(const std::string& url, Completion completion);
    // The same, telling why nothing came.
    void load(const std::string& url, OutcomeCompletion completion);

    // The bytes as a picture, when they are one of the still-image formats taken and not too large.
    [[nodiscard]] static std::optional<QImage> decode(const std::string& bytes);
    [[nodiscard]] static bool isFetchableAddress(const std::string& url);

    // Decoded bytes kept in memory now.
    [[nodiscard]] qint64 memoryCacheCost() const { return memoryCost_; }

private:
    void fetch(const std::string& url);
    void finish(const std::string& url, const Outcome& outcome);
    void remember(const std::string& url, const QImage& image);
    static void store(const std::filesystem::path& file, const std::string& bytes);

    std::shared_ptr<HTTPClient> client_;
    std::filesystem::path diskFolder_;
    // Most recently used first.
    std::list<std::pair<std::string, QImage>> cache_;
    std::unordered_map<std::string, std::list<std::pair<std::string, QImage>>::iterator> cacheIndex_;
    qint64 memoryCost_ = 0;
    std::map<std::string, std::vector<OutcomeCompletion>> waiting_;
};
