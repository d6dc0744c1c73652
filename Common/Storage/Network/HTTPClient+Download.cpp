#include "Common/Storage/Network/CurlLibrary.h"
#include "Common/Storage/Network/HTTPClient.h"
#include "Common/Storage/Network/HTTPClientError.h"
#include "Common/Storage/Network/TrustStore.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

// A stalled download (no byte for this long, while not suspended) fails instead of hanging for ever.
constexpr long kStallSeconds = 60;
constexpr long kConnectSeconds = 30;

std::filesystem::path partPath(const std::filesystem::path& destination) {
    return destination.string() + ".part";
}

} // namespace

struct HTTPClient::DownloadTransfer {
    uint64_t id = 0;
    HTTPRequest request;
    std::filesystem::path destination;
    DownloadProgressHandler progress;
    DownloadCompletion completion;
    DispatchQueue* queue = nullptr;
    std::shared_ptr<const TrustStore> trust;
    std::atomic<bool> finished{false};

    // Worker thread only.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    int fd = -1;
    std::int64_t written = 0;
    std::int64_t lastReported = -1;
    std::optional<Error> failure;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~DownloadTransfer() { release(); }

    void release() {
        if (easy)
            Curl::api().easy_cleanup(easy);
        easy = nullptr;
        if (headerList)
            Curl::api().slist_free_all(headerList);
        headerList = nullptr;
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    void finish(DownloadResult result) {
        if (finished.exchange(true))
            return;
        queue->async([completion = std::move(completion), result = std::move(result)] { completion(result); });
    }

    void fail(Error error) {
        release();
        std::error_code ignored;
        std::filesystem::remove(partPath(destination), ignored);
        finish(std::move(error));
    }

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<DownloadTransfer*>(user);
        const size_t bytes = size * count;
        long status = 0;
        Curl::api().easy_getinfo(self->easy, CURLINFO_RESPONSE_CODE, &status);
        if (status < 200 || status > 299) {
            // An error page is no package: nothing of it reaches the file.
            self->failure =
                HTTPClientError::make(HTTPClientError::badServerResponse, "status " + std::to_string(status));
            return 0;
        }
        if (self->written + std::int64_t(bytes) > kMaxDownloadBytes) {
            self->failure = HTTPClientError::make(HTTPClientError::responseTooLarge);
            return 0;
        }
        size_t done = 0;
        while (done < bytes) {
            const ssize_t n = ::write(self->fd, data + done, bytes - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                self->failure = HTTPClientError::make(HTTPClientError::cannotWriteFile, std::strerror(errno));
                return 0;
            }
            done += size_t(n);
        }
        self->written += std::int64_t(bytes);
        return bytes;
    }

    static int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
        auto* self = static_cast<DownloadTransfer*>(user);
        if (!self->progress || now == self->lastReported)
            return 0;
        // An error page is no part of the download.
        long status = 0;
        Curl::api().easy_getinfo(self->easy, CURLINFO_RESPONSE_CODE, &status);
        if (status != 0 && (status < 200 || status > 299))
            return 0;
        // About a thousand reports over a whole download, and always the last one.
        const curl_off_t step = total > 0 ? std::max<curl_off_t>(total / 1000, 1) : 65536;
        if (self->lastReported >= 0 && now - self->lastReported < step && now != total)
            return 0;
        self->lastReported = now;
        DownloadProgress report{std::int64_t(now), total > 0 ? std::int64_t(total) : -1};
        self->queue->async([handler = self->progress, report] { handler(report); });
        return 0;
    }
};

struct HTTPClient::Downloads {
    const Options& options;
    CURLM* multi = nullptr;
    std::thread worker;
    std::atomic<uint64_t> nextId{1};

    enum class Command { suspend, resume, cancel };
    std::mutex mutex;
    std::vector<std::shared_ptr<DownloadTransfer>> added;
    std::vector<std::pair<uint64_t, Command>> commands;
    bool stopping = false;
    std::optional<Error> unavailable;
    std::once_flag stopOnce;

    // Worker thread only.
    std::unordered_map<uint64_t, std::shared_ptr<DownloadTransfer>> running;

    // A client stopped before its first download gets one that was never started and refuses every download.
    Downloads(const Options& o, bool started) : options(o) {
        if (!started) {
            stopping = true;
            return;
        }
        // Open long before, in practice, by the launch's first request.
        if (!Curl::open()) {
            unavailable = HTTPClientError::make(HTTPClientError::failed, Curl::failure());
            return;
        }
        Curl::api().global_init(CURL_GLOBAL_DEFAULT);
        multi = Curl::api().multi_init();
        worker = std::thread([this] { run(); });
    }

    ~Downloads() { stop(); }

    void stop() {
        std::call_once(stopOnce, [this] {
            {
                std::lock_guard lock(mutex);
                stopping = true;
                if (multi)
                    Curl::api().multi_wakeup(multi);
            }
            if (worker.joinable())
                worker.join();
            if (multi)
                Curl::api().multi_cleanup(multi);
        });
    }

    // Why the download is refused (stopped, or no libcurl); the wake-up goes under the lock, never to a multi
    // handle already gone.
    std::optional<Error> submit(const std::shared_ptr<DownloadTransfer>& transfer) {
        std::lock_guard lock(mutex);
        if (stopping)
            return HTTPClientError::make(HTTPClientError::cancelled);
        if (unavailable)
            return unavailable;
        added.push_back(transfer);
        Curl::api().multi_wakeup(multi);
        return std::nullopt;
    }

    void command(uint64_t id, Command command) {
        std::lock_guard lock(mutex);
        if (stopping || unavailable)
            return;
        commands.emplace_back(id, command);
        Curl::api().multi_wakeup(multi);
    }

    std::optional<Error> prepare(DownloadTransfer& t) {
        const auto& trust = t.trust;
        if (trust->error())
            return *trust->error();
        std::error_code error;
        std::filesystem::create_directories(t.destination.parent_path(), error);
        const std::filesystem::path part = partPath(t.destination);
        t.fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (t.fd < 0)
            return HTTPClientError::make(HTTPClientError::cannotWriteFile, std::strerror(errno));
        t.easy = Curl::api().easy_init();
        if (!t.easy)
            return HTTPClientError::make(HTTPClientError::failed, "no transfer handle");
        CURL* e = t.easy;
        Curl::api().easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
        Curl::api().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
        Curl::api().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // A transfer ended during a name lookup leaves the resolver's thread to finish alone: no cancel and no end of
        // the program waits for a lookup that hangs.
        Curl::api().easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
        Curl::api().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        Curl::api().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        trust->applyTo(e);
        Curl::api().easy_setopt(e, CURLOPT_HTTPGET, 1L);
        Curl::api().easy_setopt(e, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
        Curl::api().easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        Curl::api().easy_setopt(e, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
        Curl::api().easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        Curl::api().easy_setopt(e, CURLOPT_WRITEFUNCTION, &DownloadTransfer::onBody);
        Curl::api().easy_setopt(e, CURLOPT_WRITEDATA, &t);
        Curl::api().easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        Curl::api().easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &DownloadTransfer::onProgress);
        Curl::api().easy_setopt(e, CURLOPT_XFERINFODATA, &t);
        for (const auto& [name, value] : t.request.headers) {
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            t.headerList = Curl::api().slist_append(t.headerList, line.c_str());
        }
        Curl::api().easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
        return std::nullopt;
    }

    void complete(DownloadTransfer& t, CURLcode code) {
        if (code != CURLE_OK) {
            if (t.failure) {
                t.fail(*t.failure);
                return;
            }
            std::string_view detail = t.errorBuffer[0] ? t.errorBuffer : Curl::api().easy_strerror(code);
            t.fail(HTTPClientError::make(HTTPClientError::fromCurl(code), detail));
            return;
        }
        long status = 0;
        Curl::api().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        if (status < 200 || status > 299) {
            t.fail(HTTPClientError::make(HTTPClientError::badServerResponse, "status " + std::to_string(status)));
            return;
        }
        // The package must be on disk before anybody is told it is there.
        if (::fsync(t.fd) != 0) {
            t.fail(HTTPClientError::make(HTTPClientError::cannotWriteFile, std::strerror(errno)));
            return;
        }
        ::close(t.fd);
        t.fd = -1;
        std::error_code error;
        std::filesystem::rename(partPath(t.destination), t.destination, error);
        if (error) {
            t.fail(HTTPClientError::make(HTTPClientError::cannotWriteFile, error.message()));
            return;
        }
        t.release();
        t.finish(t.destination);
    }

    void remove(const std::shared_ptr<DownloadTransfer>& t) {
        Curl::api().multi_remove_handle(multi, t->easy);
        running.erase(t->id);
    }

    void apply(uint64_t id, Command command) {
        auto found = running.find(id);
        if (found == running.end())
            return;
        auto transfer = found->second;
        switch (command) {
        case Command::suspend:
            Curl::api().easy_pause(transfer->easy, CURLPAUSE_RECV);
            break;
        case Command::resume:
            Curl::api().easy_pause(transfer->easy, CURLPAUSE_CONT);
            break;
        case Command::cancel:
            remove(transfer);
            transfer->fail(HTTPClientError::make(HTTPClientError::cancelled));
            break;
        }
    }

    void run() {
        for (;;) {
            std::vector<std::shared_ptr<DownloadTransfer>> toAdd;
            std::vector<std::pair<uint64_t, Command>> toApply;
            bool stop = false;
            {
                std::lock_guard lock(mutex);
                toAdd.swap(added);
                toApply.swap(commands);
                stop = stopping;
            }
            for (auto& transfer : toAdd) {
                if (auto failure = prepare(*transfer)) {
                    transfer->fail(*failure);
                    continue;
                }
                Curl::api().multi_add_handle(multi, transfer->easy);
                running.emplace(transfer->id, transfer);
            }
            // A command may name a transfer submitted in the same round, so transfers are added first.
            for (const auto& [id, command] : toApply)
                apply(id, command);
            if (stop) {
                for (auto& [id, transfer] : running) {
                    Curl::api().multi_remove_handle(multi, transfer->easy);
                    transfer->fail(HTTPClientError::make(HTTPClientError::cancelled));
                }
                running.clear();
                return;
            }

            int active = 0;
            Curl::api().multi_perform(multi, &active);
            int left = 0;
            while (CURLMsg* message = Curl::api().multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE)
                    continue;
                auto found = std::find_if(running.begin(), running.end(), [&](const auto& entry) {
                    return entry.second->easy == message->easy_handle;
                });
                if (found == running.end())
                    continue;
                auto transfer = found->second;
                const CURLcode code = message->data.result;
                remove(transfer);
                complete(*transfer, code);
            }
            Curl::api().multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
};

HTTPClient::Downloads& HTTPClient::downloads() {
    std::call_once(downloadsOnce_, [this] { downloads_ = std::make_shared<Downloads>(options(), true); });
    return *downloads_;
}

void HTTPClient::stopDownloads() {
    // No worker is started for a download asked after the stop.
    std::call_once(downloadsOnce_, [this] { downloads_ = std::make_shared<Downloads>(options(), false); });
    downloads_->stop();
}

uint64_t HTTPClient::download(HTTPRequest request, std::filesystem::path destination, DownloadProgressHandler progress,
                              DownloadCompletion completion, DispatchQueue& queue) {
    auto& engine = downloads();
    auto transfer = std::make_shared<DownloadTransfer>();
    transfer->id = engine.nextId++;
    transfer->request = std::move(request);
    transfer->destination = std::move(destination);
    transfer->progress = std::move(progress);
    transfer->completion = std::move(completion);
    transfer->queue = &queue;
    // Read by the caller, as for requests: never by a worker that may outlive the process's exit.
    transfer->trust = TrustStore::forExtraCA(options().extraCAFile);
    const uint64_t id = transfer->id;
    if (auto refused = engine.submit(transfer))
        transfer->finish(*refused);
    return id;
}

void HTTPClient::suspendDownload(uint64_t id) {
    downloads().command(id, Downloads::Command::suspend);
}

void HTTPClient::resumeDownload(uint64_t id) {
    downloads().command(id, Downloads::Command::resume);
}

void HTTPClient::cancelDownload(uint64_t id) {
    downloads().command(id, Downloads::Command::cancel);
}
