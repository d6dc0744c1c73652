#include "Common/Tools/RemoteImageLoader.h"

#include "Common/Log/Log.h"
#include "Common/Storage/Network/HTTPClient.h"
#include "Platform/DispatchQueue.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QUrl>
#include <array>

namespace {

// Still pictures only; vector and container formats stay out.
constexpr std::array<const char*, 5> kFormats = {"png", "jpeg", "jpg", "webp", "bmp"};

} // namespace

RemoteImageLoader& RemoteImageLoader::shared() {
    static auto* loader = new RemoteImageLoader;
    return *loader;
}

void RemoteImageLoader::setClient(std::shared_ptr<HTTPClient> client) {
    client_ = std::move(client);
}

bool RemoteImageLoader::isSecureAddress(const std::string& url) {
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    return parsed.isValid() && parsed.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0 &&
           !parsed.host().isEmpty() && parsed.userInfo().isEmpty();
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
    if (!allowed)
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
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if (it->first != url)
            continue;
        cache_.splice(cache_.begin(), cache_, it);
        DispatchQueue::main().async([completion, image = it->second] { completion(image); });
        return;
    }
    if (!isSecureAddress(url) || !client_) {
        if (!client_)
            Log::warning("Image loader: no HTTP client");
        DispatchQueue::main().async([completion] { completion(std::nullopt); });
        return;
    }
    auto& waiting = waiting_[url];
    waiting.push_back(std::move(completion));
    if (waiting.size() > 1)
        return;
    HTTPRequest request;
    request.url = url;
    request.headers["Accept"] = "image/*";
    request.timeout = kTimeout;
    client_->start(std::move(request), [this, url](const HTTPClient::Result& result) {
        const auto* response = std::get_if<HTTPResponse>(&result);
        if (!response || response->statusCode < 200 || response->statusCode > 299 ||
            response->body.size() > kMaxBytes) {
            finish(url, std::nullopt);
            return;
        }
        // Decoding a large picture takes a while; it happens off the main thread.
        DispatchQueue::global().async([this, url, body = response->body] {
            auto image = decode(body);
            DispatchQueue::main().async([this, url, image = std::move(image)] { finish(url, image); });
        });
    });
}

void RemoteImageLoader::finish(const std::string& url, std::optional<QImage> image) {
    if (image) {
        cache_.emplace_front(url, *image);
        if (cache_.size() > kCachedImages)
            cache_.pop_back();
    } else {
        Log::info("Image loader: nothing usable at " + url);
    }
    auto found = waiting_.find(url);
    if (found == waiting_.end())
        return;
    auto completions = std::move(found->second);
    waiting_.erase(found);
    for (auto& completion : completions)
        completion(image);
}
