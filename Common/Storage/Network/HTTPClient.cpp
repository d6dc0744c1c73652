#include "Common/Storage/Network/HTTPClient.h"

#include "Common/Storage/Network/CurlLibrary.h"
#include "Common/Storage/Network/HTTPClientError.h"
#include "Common/Storage/Network/TrustStore.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <openssl/crypto.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Long-lived clients' threads may still be in a handshake while the process exits: OpenSSL's exit-time
        // clean-up would free what they use.
        OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
        Curl::api().global_init(CURL_GLOBAL_DEFAULT);
    });
}

std::string trim(std::string_view text) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    auto first = std::find_if(text.begin(), text.end(), notSpace);
    auto last = std::find_if(text.rbegin(), text.rend(), notSpace).base();
    return first < last ? std::string(first, last) : std::string();
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower((unsigned char)x) == std::tolower((unsigned char)y); });
}

bool hasHeader(const std::map<std::string, std::string>& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& header) { return equalsIgnoringCase(header.first, name); });
}

// "scheme://host:port", the part of an address that names the connection a request can go out on.
std::string originOf(std::string_view url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos)
        return std::string(url);
    const size_t end = url.find_first_of("/?#", scheme + 3);
    std::string origin(url.substr(0, end));
    std::transform(origin.begin(), origin.end(), origin.begin(), [](unsigned char c) { return std::tolower(c); });
    return origin;
}

} // namespace

struct HTTPClient::Transfer {
    uint64_t id = 0;
    HTTPRequest request;
    DispatchQueue::Weak queue;
    Completion completion;
    std::atomic<bool> finished{false};
    // A connection (TLS included) is ready for the request.
    std::atomic<bool> connected{false};
    std::shared_ptr<const TrustStore> trust;
    std::string origin;
    // Makes a connection and sends nothing: its transfer ends once the connection is ready.
    bool preparesConnection = false;
    // The awaited request: the client's requests held behind it go once it is written or ended. Set before the
    // transfer reaches a lane; the hold's serial, 0 for none.
    uint64_t releasesHold = 0;

    // Touched by the worker thread only.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HTTPResponse response;
    size_t maxBytes = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool sentAgain = false;

    ~Transfer() { release(); }

    void release() {
        if (easy)
            Curl::api().easy_cleanup(easy);
        easy = nullptr;
        if (headerList)
            Curl::api().slist_free_all(headerList);
        headerList = nullptr;
    }

    // The first result wins; a reply racing a time-out is dropped, and so is one whose queue has gone: its
    // owner is gone with it.
    void finish(Result result) {
        if (finished.exchange(true))
            return;
        queue.async([completion = std::move(completion), result = std::move(result)] { completion(result); });
    }

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (self->response.body.size() + bytes > self->maxBytes) {
            self->tooLarge = true;
            return 0;
        }
        self->response.body.append(data, bytes);
        return bytes;
    }

    // The connection is ready and the request is about to be written.
    static int onConnected(void* user, char*, char*, int, int);

    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        std::string_view line(data, bytes);
        if (line.starts_with("HTTP/")) {
            // An interim or earlier reply's headers do not belong to the final one.
            self->response.headers.clear();
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            self->response.headers[trim(line.substr(0, colon))] = trim(line.substr(colon + 1));
        }
        return bytes;
    }
};

struct HTTPClient::Impl : std::enable_shared_from_this<HTTPClient::Impl> {
    // A TLS handshake is real work for the client (a key exchange on the larger curves alone takes a millisecond
    // of CPU). Requests made together, as at launch, shake hands on threads of their own rather than queueing
    // behind one another's on a single thread.
    static constexpr size_t kLanes = 4;

    struct Lane;

    Options options;
    std::atomic<uint64_t> nextId{1};

    std::mutex mutex;
    bool stopping = false;
    std::once_flag stopOnce;
    // Set once libcurl could not be opened; a request made later fails at once with it.
    std::optional<Error> unavailable;
    std::vector<std::unique_ptr<Lane>> lanes;

    // The next awaited request goes out first; the client's other requests wait behind it.
    struct Hold {
        uint64_t serial = 0;
        // The awaited request was made; the hold lasts until it is written.
        bool claimed = false;
        bool limitSet = false;
        std::vector<std::shared_ptr<Transfer>> held;
    };
    // Guarded by mutex.
    std::optional<Hold> hold;
    uint64_t nextHold = 1;

    // Name lookups and TLS sessions are shared by every lane; each lane keeps its own connections.
    CURLSH* share = nullptr;
    std::once_flag shareOnce;
    std::mutex shareLocks[CURL_LOCK_DATA_LAST];

    explicit Impl(Options o);

    static void lockShare(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        static_cast<Impl*>(user)->shareLocks[data].lock();
    }
    static void unlockShare(CURL*, curl_lock_data data, void* user) {
        static_cast<Impl*>(user)->shareLocks[data].unlock();
    }

    void makeShare() {
        std::call_once(shareOnce, [this] {
            share = Curl::api().share_init();
            Curl::api().share_setopt(share, CURLSHOPT_LOCKFUNC, &Impl::lockShare);
            Curl::api().share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Impl::unlockShare);
            Curl::api().share_setopt(share, CURLSHOPT_USERDATA, this);
            Curl::api().share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
            Curl::api().share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        });
    }

    // Why the request is refused (stopped, or no libcurl). A lane that likely holds an unused connection to the
    // request's server takes it, so that sequential requests go out on one kept-alive connection; otherwise the
    // least busy lane. The wake-up is sent under the lock, so it never reaches a multi handle already gone.
    std::optional<Error> submit(const std::shared_ptr<Transfer>& transfer);
    // Under mutex: gives the transfer to a lane as submit does.
    void assign(const std::shared_ptr<Transfer>& transfer);
    // Starts the hold, if none runs, and sends the transfer that makes the connection.
    void holdFor(const std::shared_ptr<Transfer>& preparing);
    // Ends the hold of that serial, if it still runs: what it held goes to the lanes.
    void release(uint64_t serial);
    // The id reaches every lane; those that do not run it ignore it.
    void cancel(uint64_t id);
    void stop();
};

struct HTTPClient::Impl::Lane {
    Impl& owner;
    std::thread worker;
    // Guarded by owner.mutex.
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<Transfer>> added;
    std::vector<uint64_t> cancelled;
    // Requests given to this lane and not yet ended.
    size_t busy = 0;
    // Connections to each server that this lane's cache holds unused, as far as its ended requests tell.
    std::unordered_map<std::string, size_t> idle;

    // Worker thread only.
    std::unordered_map<CURL*, std::shared_ptr<Transfer>> running;

    // libcurl is opened on the worker, so making a client never waits for the library to load.
    explicit Lane(Impl& impl) : owner(impl) {
        worker = std::thread([this] { run(); });
    }

    // Worker thread: false, with every waiting request failed, when libcurl cannot be opened.
    bool begin() {
        if (!Curl::open()) {
            std::vector<std::shared_ptr<Transfer>> waiting;
            const Error error = HTTPClientError::make(HTTPClientError::failed, Curl::failure());
            {
                std::lock_guard lock(owner.mutex);
                owner.unavailable = error;
                waiting.swap(added);
                busy = 0;
            }
            for (auto& transfer : waiting)
                transfer->finish(error);
            return false;
        }
        globalInit();
        owner.makeShare();
        CURLM* newMulti = Curl::api().multi_init();
        std::lock_guard lock(owner.mutex);
        multi = newMulti;
        return true;
    }

    // Worker thread: the request has left this lane; a reply that kept its connection open leaves it unused.
    void ended(const Transfer& transfer, bool keptConnection) {
        {
            std::lock_guard lock(owner.mutex);
            if (busy > 0)
                --busy;
            if (keptConnection)
                ++idle[transfer.origin];
        }
        if (transfer.releasesHold)
            owner.release(transfer.releasesHold);
    }

    // Worker thread: once the awaited request is written, what waited behind it may go.
    void releaseOnceWritten() {
        for (auto& [easy, transfer] : running) {
            if (!transfer->releasesHold)
                continue;
            long written = 0;
            Curl::api().easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &written);
            if (written > 0)
                owner.release(std::exchange(transfer->releasesHold, 0));
        }
    }

    // Worker thread.
    void add(const std::shared_ptr<Transfer>& transfer) {
        if (!transfer->trust)
            transfer->trust = TrustStore::forExtraCA(owner.options.extraCAFile);
        if (const auto& error = transfer->trust->error()) {
            // Nothing is sent without the certificates to check the server against.
            ended(*transfer, false);
            transfer->finish(*error);
            return;
        }
        if (!prepare(*transfer)) {
            ended(*transfer, false);
            transfer->finish(HTTPClientError::make(HTTPClientError::failed, "no transfer handle"));
            return;
        }
        Curl::api().multi_add_handle(multi, transfer->easy);
        running.emplace(transfer->easy, transfer);
    }

    bool prepare(Transfer& t) {
        t.easy = Curl::api().easy_init();
        if (!t.easy)
            return false;
        const TrustStore& checks = *t.trust;
        CURL* e = t.easy;
        const HTTPRequest& r = t.request;
        Curl::api().easy_setopt(e, CURLOPT_URL, r.url.c_str());
        Curl::api().easy_setopt(e, CURLOPT_PROTOCOLS_STR, r.allowsPlainHTTP ? "http,https" : "https");
        Curl::api().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // A transfer ended during a name lookup leaves the resolver's thread to finish alone: no cancel and no end of
        // the program waits for a lookup that hangs.
        Curl::api().easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
        Curl::api().easy_setopt(e, CURLOPT_SHARE, owner.share);
        Curl::api().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        Curl::api().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        checks.applyTo(e);
        Curl::api().easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        Curl::api().easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        Curl::api().easy_setopt(e, CURLOPT_WRITEDATA, &t);
        Curl::api().easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        Curl::api().easy_setopt(e, CURLOPT_HEADERDATA, &t);
        Curl::api().easy_setopt(e, CURLOPT_PRIVATE, &t);
        Curl::api().easy_setopt(e, CURLOPT_PREREQFUNCTION, &Transfer::onConnected);
        Curl::api().easy_setopt(e, CURLOPT_PREREQDATA, &t);
        if (r.freshConnection)
            Curl::api().easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
        if (t.preparesConnection) {
            // Nobody waits for it: libcurl's own limit ends it.
            Curl::api().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(owner.options.connectTimeout * 1000));
            return true;
        }

        const bool sendsBody = r.body.has_value() || r.method == HTTPMethod::post || r.method == HTTPMethod::put;
        if (r.method == HTTPMethod::get && !sendsBody) {
            Curl::api().easy_setopt(e, CURLOPT_HTTPGET, 1L);
        } else {
            Curl::api().easy_setopt(e, CURLOPT_CUSTOMREQUEST, std::string(methodName(r.method)).c_str());
        }
        if (sendsBody) {
            static const char kEmpty[] = "";
            Curl::api().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body ? r.body->size() : 0));
            Curl::api().easy_setopt(e, CURLOPT_POSTFIELDS, r.body ? r.body->data() : kEmpty);
        }

        for (const auto& [name, value] : r.headers) {
            // "Name;" is how libcurl sends a header whose value is empty.
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            t.headerList = Curl::api().slist_append(t.headerList, line.c_str());
        }
        t.headerList = Curl::api().slist_append(t.headerList, "Expect:");
        if (sendsBody && !hasHeader(r.headers, "Content-Type"))
            t.headerList = Curl::api().slist_append(t.headerList, "Content-Type:");
        Curl::api().easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
        return true;
    }

    static HTTPClient::FailedAttempt::Failure failureOf(CURLcode code) {
        switch (code) {
        case CURLE_SEND_ERROR:
            return HTTPClient::FailedAttempt::Failure::sending;
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            return HTTPClient::FailedAttempt::Failure::receiving;
        default:
            return HTTPClient::FailedAttempt::Failure::other;
        }
    }

    bool sendAgain(Transfer& transfer, CURLcode code) {
        long connects = 0;
        long headerBytes = 0;
        Curl::api().easy_getinfo(transfer.easy, CURLINFO_NUM_CONNECTS, &connects);
        Curl::api().easy_getinfo(transfer.easy, CURLINFO_HEADER_SIZE, &headerBytes);
        HTTPClient::FailedAttempt attempt;
        attempt.method = transfer.request.method;
        attempt.failure = failureOf(code);
        attempt.reusedConnection = connects == 0;
        attempt.answerStarted = headerBytes > 0 || !transfer.response.body.empty() || transfer.tooLarge;
        attempt.sentAgainBefore = transfer.sentAgain;
        if (!HTTPClient::sendsAgain(attempt))
            return false;
        transfer.sentAgain = true;
        transfer.response = HTTPResponse();
        transfer.errorBuffer[0] = '\0';
        Curl::api().easy_setopt(transfer.easy, CURLOPT_FRESH_CONNECT, 1L);
        Curl::api().multi_add_handle(multi, transfer.easy);
        return true;
    }

    static bool keepsConnection(const HTTPResponse& response) {
        return std::none_of(response.headers.begin(), response.headers.end(), [](const auto& header) {
            return equalsIgnoringCase(header.first, "Connection") && equalsIgnoringCase(header.second, "close");
        });
    }

    void complete(CURL* easy, CURLcode code) {
        auto found = running.find(easy);
        if (found == running.end())
            return;
        auto transfer = found->second;
        Curl::api().multi_remove_handle(multi, easy);
        if (transfer->preparesConnection) {
            // Ready, or not to be had: either way nothing more comes of it.
            running.erase(found);
            ended(*transfer, false);
            transfer->release();
            return;
        }
        if (code != CURLE_OK && sendAgain(*transfer, code))
            return;
        running.erase(found);
        ended(*transfer, code == CURLE_OK && keepsConnection(transfer->response));
        if (code == CURLE_OK) {
            long status = 0;
            Curl::api().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            transfer->response.statusCode = int(status);
            transfer->finish(std::move(transfer->response));
        } else if (transfer->tooLarge) {
            transfer->finish(HTTPClientError::make(HTTPClientError::responseTooLarge));
        } else {
            std::string_view detail =
                transfer->errorBuffer[0] ? transfer->errorBuffer : Curl::api().easy_strerror(code);
            transfer->finish(HTTPClientError::make(HTTPClientError::fromCurl(code), detail));
        }
        transfer->release();
    }

    void drop(const std::shared_ptr<Transfer>& transfer) {
        if (transfer->easy)
            Curl::api().multi_remove_handle(multi, transfer->easy);
        ended(*transfer, false);
        transfer->finish(HTTPClientError::make(HTTPClientError::cancelled));
        transfer->release();
    }

    void run() {
        if (!begin())
            return;
        for (;;) {
            std::vector<std::shared_ptr<Transfer>> toAdd;
            std::vector<uint64_t> toCancel;
            bool stop = false;
            {
                std::lock_guard lock(owner.mutex);
                toAdd.swap(added);
                toCancel.swap(cancelled);
                stop = owner.stopping;
            }
            for (auto& transfer : toAdd)
                add(transfer);
            for (uint64_t id : toCancel) {
                auto found = std::find_if(running.begin(), running.end(),
                                          [id](const auto& entry) { return entry.second->id == id; });
                if (found == running.end())
                    continue;
                auto transfer = found->second;
                running.erase(found);
                drop(transfer);
            }
            if (stop) {
                for (auto& [easy, transfer] : running)
                    drop(transfer);
                running.clear();
                return;
            }

            int active = 0;
            Curl::api().multi_perform(multi, &active);
            releaseOnceWritten();
            int left = 0;
            while (CURLMsg* message = Curl::api().multi_info_read(multi, &left)) {
                if (message->msg == CURLMSG_DONE)
                    complete(message->easy_handle, message->data.result);
            }
            Curl::api().multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
};

int HTTPClient::Transfer::onConnected(void* user, char*, char*, int, int) {
    auto* self = static_cast<Transfer*>(user);
    self->connected.store(true);
    return self->preparesConnection ? CURL_PREREQFUNC_ABORT : CURL_PREREQFUNC_OK;
}

HTTPClient::Impl::Impl(Options o) : options(std::move(o)) {
    for (size_t i = 0; i < kLanes; ++i)
        lanes.push_back(std::make_unique<Lane>(*this));
}

std::optional<Error> HTTPClient::Impl::submit(const std::shared_ptr<Transfer>& transfer) {
    uint64_t limitFor = 0;
    {
        std::lock_guard lock(mutex);
        if (stopping)
            return HTTPClientError::make(HTTPClientError::cancelled);
        if (unavailable)
            return unavailable;
        if (!hold || transfer->preparesConnection) {
            assign(transfer);
            return std::nullopt;
        }
        if (transfer->request.awaited && !hold->claimed) {
            hold->claimed = true;
            transfer->releasesHold = hold->serial;
            assign(transfer);
            return std::nullopt;
        }
        hold->held.push_back(transfer);
        if (!hold->limitSet) {
            hold->limitSet = true;
            limitFor = hold->serial;
        }
    }
    if (limitFor) {
        std::weak_ptr<Impl> weak = weak_from_this();
        DispatchQueue::main().asyncAfter(kHoldLimit, [weak, limitFor] {
            if (auto impl = weak.lock())
                impl->release(limitFor);
        });
    }
    return std::nullopt;
}

void HTTPClient::Impl::assign(const std::shared_ptr<Transfer>& transfer) {
    Lane* chosen = nullptr;
    bool reuses = false;
    for (auto& lane : lanes) {
        auto found = lane->idle.find(transfer->origin);
        const bool hasIdle = !transfer->request.freshConnection && found != lane->idle.end() && found->second > 0;
        if (!chosen || (hasIdle && !reuses) || (hasIdle == reuses && lane->busy < chosen->busy)) {
            chosen = lane.get();
            reuses = hasIdle;
        }
    }
    if (reuses)
        --chosen->idle[transfer->origin];
    ++chosen->busy;
    chosen->added.push_back(transfer);
    if (chosen->multi)
        Curl::api().multi_wakeup(chosen->multi);
}

void HTTPClient::Impl::holdFor(const std::shared_ptr<Transfer>& preparing) {
    std::lock_guard lock(mutex);
    if (stopping || unavailable)
        return;
    if (!hold)
        hold = Hold{.serial = nextHold++};
    assign(preparing);
}

void HTTPClient::Impl::release(uint64_t serial) {
    std::vector<std::shared_ptr<Transfer>> held;
    std::optional<Error> refused;
    {
        std::lock_guard lock(mutex);
        if (!hold || hold->serial != serial)
            return;
        held = std::move(hold->held);
        hold.reset();
        if (stopping)
            return;
        // No lane runs without libcurl: what waited fails as a request made now would.
        refused = unavailable;
        if (!refused) {
            for (auto& transfer : held)
                assign(transfer);
        }
    }
    if (refused) {
        for (auto& transfer : held)
            transfer->finish(*refused);
    }
}

void HTTPClient::Impl::cancel(uint64_t id) {
    std::shared_ptr<Transfer> wasHeld;
    {
        std::lock_guard lock(mutex);
        if (stopping)
            return;
        if (hold) {
            auto found = std::find_if(hold->held.begin(), hold->held.end(),
                                      [id](const auto& transfer) { return transfer->id == id; });
            if (found != hold->held.end()) {
                wasHeld = *found;
                hold->held.erase(found);
            }
        }
        if (!wasHeld) {
            for (auto& lane : lanes) {
                lane->cancelled.push_back(id);
                if (lane->multi)
                    Curl::api().multi_wakeup(lane->multi);
            }
        }
    }
    if (wasHeld)
        wasHeld->finish(HTTPClientError::make(HTTPClientError::cancelled));
}

void HTTPClient::Impl::stop() {
    std::call_once(stopOnce, [this] {
        std::vector<std::shared_ptr<Transfer>> held;
        {
            std::lock_guard lock(mutex);
            stopping = true;
            for (auto& lane : lanes) {
                if (lane->multi)
                    Curl::api().multi_wakeup(lane->multi);
            }
            if (hold)
                held = std::move(hold->held);
            hold.reset();
        }
        for (auto& transfer : held)
            transfer->finish(HTTPClientError::make(HTTPClientError::cancelled));
        for (auto& lane : lanes) {
            if (lane->worker.joinable())
                lane->worker.join();
            if (lane->multi)
                Curl::api().multi_cleanup(lane->multi);
        }
        if (share)
            Curl::api().share_cleanup(share);
    });
}

bool HTTPClient::sendsAgain(const FailedAttempt& attempt) {
    if (attempt.sentAgainBefore || !attempt.reusedConnection || attempt.answerStarted)
        return false;
    switch (attempt.failure) {
    case FailedAttempt::Failure::sending:
        return true;
    case FailedAttempt::Failure::receiving:
        return attempt.method != HTTPMethod::post;
    case FailedAttempt::Failure::other:
        return false;
    }
    return false;
}

HTTPClient::HTTPClient() : HTTPClient(Options{}) {}

HTTPClient::HTTPClient(Options options) : impl_(std::make_shared<Impl>(std::move(options))) {}

HTTPClient::~HTTPClient() {
    stop();
}

void HTTPClient::stop() {
    impl_->stop();
    stopDownloads();
}

const HTTPClient::Options& HTTPClient::options() const {
    return impl_->options;
}

uint64_t HTTPClient::start(HTTPRequest request, Completion completion, DispatchQueue& queue) {
    auto transfer = std::make_shared<Transfer>();
    transfer->id = impl_->nextId++;
    transfer->queue = queue.weak();
    transfer->completion = std::move(completion);
    transfer->maxBytes =
        std::min(impl_->options.maxResponseBytes, request.maxResponseBytes.value_or(impl_->options.maxResponseBytes));
    // Read by the caller, once per process: a worker still reading it while the process exits would crash.
    transfer->trust = TrustStore::forExtraCA(impl_->options.extraCAFile);
    const double timeout = request.timeout.value_or(impl_->options.defaultTimeout);
    transfer->origin = originOf(request.url);
    transfer->request = std::move(request);

    std::weak_ptr<Transfer> weakTransfer = transfer;
    std::weak_ptr<Impl> weakImpl = impl_;
    const auto timeOut = [weakTransfer, weakImpl](bool unlessConnected) {
        auto transfer = weakTransfer.lock();
        if (!transfer || transfer->finished || (unlessConnected && transfer->connected))
            return;
        transfer->finish(HTTPClientError::make(HTTPClientError::timedOut));
        if (auto impl = weakImpl.lock())
            impl->cancel(transfer->id);
    };
    DispatchQueue::main().asyncAfter(timeout, [timeOut] { timeOut(false); });
    if (impl_->options.connectTimeout < timeout)
        DispatchQueue::main().asyncAfter(impl_->options.connectTimeout, [timeOut] { timeOut(true); });

    const uint64_t id = transfer->id;
    if (auto refused = impl_->submit(transfer))
        transfer->finish(*refused);
    return id;
}

void HTTPClient::cancel(uint64_t id) {
    impl_->cancel(id);
}

void HTTPClient::prepareConnection(const std::string& url) {
    auto transfer = std::make_shared<Transfer>();
    transfer->id = impl_->nextId++;
    transfer->preparesConnection = true;
    transfer->request.url = url;
    transfer->origin = originOf(url);
    // The certificates are taken on the lane: they may still be read on a thread of their own.
    impl_->holdFor(transfer);
}

Promise<HTTPResponse> HTTPClient::send(HTTPRequest request, DispatchQueue& queue) {
    auto pending = Promise<HTTPResponse>::pending();
    Promise<HTTPResponse> promise = pending.first;
    Resolver<HTTPResponse> resolver = pending.second;
    start(
        std::move(request),
        [resolver](const Result& result) {
            if (result.index() == 0)
                resolver.fulfill(std::get<0>(result));
            else
                resolver.reject(std::get<1>(result));
        },
        queue);
    return promise;
}
