#include "Common/Tools/RemoteImageLoader.h"

#include "Common/Log/Log.h"
#include "Common/Storage/Network/HTTPClient.h"
#include "Common/Tools/Hash.h"
#include "Platform/AtomicFile.h"
#include "Platform/DispatchQueue.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QUrl>
#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Still pictures only; vector and container formats stay out.
constexpr std::array<const char*, 5> kFormats = {"png", "jpeg", "jpg", "webp", "bmp"};

// libpng takes a chunk's declared length at its word and allocates and clears that much (up to 2 GB) before it
// finds the bytes missing, so a PNG is walked first: every chunk whose header is there must be there whole.
bool pngChunksFit(const QByteArray& data) {
    constexpr qsizetype kSignature = 8, kHeader = 8, kCrc = 4;
    qsizetype at = kSignature;
    while (data.size() - at >= kHeader) {
        const auto* header = reinterpret_cast<const unsigned char*>(data.constData() + at);
        const quint64 length =
            quint64(header[0]) << 24 | quint64(header[1]) << 16 | quint64(header[2]) << 8 | header[3];
        if (data.size() - at < kHeader + kCrc || length > quint64(data.size() - at - kHeader - kCrc))
            return false;
        if (std::memcmp(header + 4, "IEND", 4) == 0)
            return true;
        at += kHeader + qsizetype(length) + kCrc;
    }
    return true;
}

Error failure(RemoteImageLoader::ErrorCode code, const std::string& description) {
    return Error(std::string(RemoteImageLoader::errorDomain), code, description);
}

} // namespace

RemoteImageLoader& RemoteImageLoader::shared() {
    static auto* loader = new RemoteImageLoader;
    return *loader;
}

void RemoteImageLoader::setClient(std::shared_ptr<HTTPClient> client) {
    client_ = std::move(client);
}

void RemoteImageLoader::setDiskCacheFolder(fs::path folder) {
    diskFolder_ = std::move(folder);
}

fs::path RemoteImageLoader::diskCacheFile(const std::string& url) const {
    if (diskFolder_.empty())
        return {};
    // A digest, so no address can name a path of its own.
    return diskFolder_ / Hash::sha256(url);
}

bool RemoteImageLoader::isFetchableAddress(const std::string& url) {
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty() || !parsed.userInfo().isEmpty())
        return false;
    const QString scheme = parsed.scheme();
    return scheme.compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0 ||
           scheme.compare(QStringLiteral("http"), Qt::CaseInsensitive) == 0;
}

std::optional<QImage> RemoteImageLoader::decode(const std::string& bytes) {
    if (bytes.empty() || bytes.size() > kMaxBytes)
        return std::nullopt;
    QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format();
    bool allowed = false;
    for (const char* name : kFormats)
        allowed = allowed || format == name;
    if (!allowed || (format == "png" && !pngChunksFit(data)))
        return std::nullopt;
    // The header's size, before a single pixel is allocated.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > kMaxPixels)
        return std::nullopt;
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    return image;
}

void RemoteImageLoader::load(const std::string& url, Completion completion) {
    if (!completion)
        return;
    load(url, OutcomeCompletion(
                  [completion = std::move(completion)](const Outcome& outcome) { completion(outcome.image); }));
}

void RemoteImageLoader::load(const std::string& url, OutcomeCompletion completion) {
    if (!completion)
        return;
    if (auto found = cacheIndex_.find(url); found != cacheIndex_.end()) {
        cache_.splice(cache_.begin(), cache_, found->second);
        DispatchQueue::main().async([completion, image = found->second->second] {
            completion(Outcome{image, std::nullopt, true});
        });
        return;
    }
    if (!isFetchableAddress(url) || (!client_ && diskFolder_.empty())) {
        if (!client_)
            Log::warning("Image loader: no HTTP client");
        DispatchQueue::main().async([completion] {
            completion(Outcome{std::nullopt, failure(unsupportedAddress, "not an address to fetch"), false});
        });
        return;
    }
    auto& waiting = waiting_[url];
    waiting.push_back(std::move(completion));
    if (waiting.size() > 1)
        return;
    const fs::path file = diskCacheFile(url);
    if (file.empty()) {
        fetch(url);
        return;
    }
    DispatchQueue::global().async([this, url, file] {
        std::optional<QImage> image;
        std::error_code error;
        const auto size = fs::file_size(file, error);
        if (!error && size <= kMaxBytes) {
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            image = decode(bytes);
        }
        DispatchQueue::main().async([this, url, image = std::move(image)] {
            if (image)
                finish(url, Outcome{image, std::nullopt, true});
            else
                fetch(url);
        });
    });
}

void RemoteImageLoader::fetch(const std::string& url) {
    if (!client_) {
        Log::warning("Image loader: no HTTP client");
        finish(url, Outcome{std::nullopt, failure(unsupportedAddress, "no HTTP client"), false});
        return;
    }
    HTTPRequest request;
    request.url = url;
    request.headers["Accept"] = "image/*";
    request.timeout = kTimeout;
    request.allowsPlainHTTP = true;
    request.maxResponseBytes = kMaxBytes;
    client_->start(std::move(request), [this, url](const HTTPClient::Result& result) {
        if (const auto* error = std::get_if<Error>(&result)) {
            finish(url, Outcome{std::nullopt, *error, false});
            return;
        }
        const auto& response = std::get<HTTPResponse>(result);
        if (response.statusCode < 200 || response.statusCode > 299) {
            finish(url,
                   Outcome{std::nullopt, failure(badStatus, "answered " + std::to_string(response.statusCode)), true});
            return;
        }
        // Decoding a large picture takes a while; it happens off the main thread.
        DispatchQueue::global().async([this, url, body = response.body, file = diskCacheFile(url)] {
            auto image = decode(body);
            if (image && !file.empty())
                store(file, body);
            DispatchQueue::main().async([this, url, image = std::move(image)] {
                if (image)
                    finish(url, Outcome{image, std::nullopt, true});
                else
                    finish(url, Outcome{std::nullopt, failure(notAPicture, "not a picture we take"), true});
            });
        });
    });
}

void RemoteImageLoader::store(const fs::path& file, const std::string& bytes) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (auto failed = AtomicFile::write(file, bytes, S_IRUSR | S_IWUSR)) {
        Log::info("Image loader: not kept on disk: " + failed->description());
        return;
    }
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    for (const auto& entry : fs::directory_iterator(file.parent_path(), error)) {
        if (entry.is_regular_file(error))
            files.emplace_back(entry.last_write_time(error), entry.path());
    }
    if (files.size() <= kDiskCachedFiles)
        return;
    std::sort(files.begin(), files.end());
    for (size_t i = 0; i + kDiskCachedFiles < files.size(); ++i)
        fs::remove(files[i].second, error);
}

void RemoteImageLoader::remember(const std::string& url, const QImage& image) {
    if (auto found = cacheIndex_.find(url); found != cacheIndex_.end()) {
        memoryCost_ -= found->second->second.sizeInBytes();
        cache_.erase(found->second);
        cacheIndex_.erase(found);
    }
    cache_.emplace_front(url, image);
    cacheIndex_[url] = cache_.begin();
    memoryCost_ += image.sizeInBytes();
    while (memoryCost_ > kMemoryCacheBytes && cache_.size() > 1) {
        memoryCost_ -= cache_.back().second.sizeInBytes();
        cacheIndex_.erase(cache_.back().first);
        cache_.pop_back();
    }
}

void RemoteImageLoader::finish(const std::string& url, const Outcome& outcome) {
    if (outcome.image)
        remember(url, *outcome.image);
    else
        Log::info("Image loader: nothing usable at " + url +
                  (outcome.error ? ": " + outcome.error->description() : ""));
    auto found = waiting_.find(url);
    if (found == waiting_.end())
        return;
    auto completions = std::move(found->second);
    waiting_.erase(found);
    for (auto& completion : completions)
        completion(outcome);
}
