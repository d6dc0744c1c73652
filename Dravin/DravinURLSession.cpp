/*
 * Sends each upload through a transport and turns its single result into an ordered series of
 * delegate calls. resume() leads to start(), which builds the transport request; the result
 * returns through arrived(), which holds it while the task is suspended, and then finish(), which
 * reports it and completes the task. The session keeps outstanding tasks alive, while a task
 * refers to its session weakly. Task and session each guard their state with a mutex, and neither
 * mutex is held while the transport or the delegate is called.
 */
#include "Dravin/DravinURLSession.h"

#include "Platform/Clock.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace Dravin {

Error DravinURLError::make(Code code, std::string_view detail) {
    std::string description = code == cancelled ? "cancelled" : "The file to upload could not be read";
    // With the detail "a.bin", fileUnreadable reads "The file to upload could not be read: a.bin";
    // without a detail the colon is left out too.
    if (!detail.empty())
        description += ": " + std::string(detail);
    return Error(std::string(domain), code, std::move(description));
}

bool DravinURLError::isCancellation(const Error& error) {
    return error.is(domain, cancelled);
}

namespace {

// An empty file gives an empty string, which is a valid payload; nothing is returned only when
// opening or reading fails.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

::HTTPMethod transportMethod(HTTPMethod method) {
    switch (method) {
    case HTTPMethod::get:
        return ::HTTPMethod::get;
    case HTTPMethod::put:
        return ::HTTPMethod::put;
    case HTTPMethod::delete_:
        return ::HTTPMethod::delete_;
    default:
        return ::HTTPMethod::post;
    }
}

} // namespace

// ---- Task

DravinURLTask::DravinURLTask(std::uint64_t identifier, Uploadable uploadable, std::weak_ptr<DravinURLSession> session)
    : identifier_(identifier), uploadable_(std::move(uploadable)), session_(std::move(session)) {}

DravinURLTask::State DravinURLTask::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::optional<DravinHTTPResponse> DravinURLTask::response() const {
    std::lock_guard lock(mutex_);
    return response_;
}

void DravinURLTask::resume() {
    std::optional<DravinTransport::Result> held;
    bool startNow = false;
    {
        std::lock_guard lock(mutex_);
        // Only a suspended task goes on, so a second resume() cannot send the upload twice.
        if (state_ != State::suspended)
            return;
        state_ = State::running;
        if (!started_) {
            started_ = true;
            startNow = true;
        } else if (heldBack_) {
            held = std::move(heldBack_);
            heldBack_.reset();
        }
    }
    if (startNow) {
        start();
    } else if (held) {
        auto session = session_.lock();
        if (!session)
            return;
        // Going through the queue keeps delegate calls out of resume(). arrived() looks at the
        // state again, so a suspend() made before this block runs holds the result back once more.
        session->delegateQueue().async(
            [self = shared_from_this(), result = std::move(*held)] { self->arrived(result); });
    }
}

void DravinURLTask::suspend() {
    std::lock_guard lock(mutex_);
    // Only the reports pause; a transfer already handed to the transport keeps running.
    if (state_ == State::running)
        state_ = State::suspended;
}

void DravinURLTask::cancel() {
    auto session = session_.lock();
    std::optional<std::uint64_t> transfer;
    {
        std::lock_guard lock(mutex_);
        if (state_ == State::canceling || state_ == State::completed)
            return;
        // Set before anything is stopped, so that finish() reports a cancellation even if a normal
        // reply gets there first.
        state_ = State::canceling;
        // A running transfer ends through the transport; anything else finishes here.
        if (started_ && transferId_ && !heldBack_)
            transfer = transferId_;
        heldBack_.reset();
    }
    if (!session)
        return;
    if (transfer) {
        // The task does not complete here: the transport still runs its completion, and that leads
        // to finish().
        session->transport_->cancel(*transfer);
    } else {
        // Covers a task never started, one whose reply is held back, and one whose start() has not
        // stored its id yet. In the last case the transfer's own result comes later, finds the
        // task completed and is dropped.
        session->delegateQueue().async(
            [self = shared_from_this()] { self->finish(DravinURLError::make(DravinURLError::cancelled)); });
    }
}

// Runs at most once per task, guarded by started_. A file payload is read whole into memory on the
// thread that called resume().
void DravinURLTask::start() {
    auto session = session_.lock();
    if (!session)
        return;
    {
        std::lock_guard lock(mutex_);
        metrics_.fetchStart = Clock::current().now();
    }
    const auto& request = uploadable_.request;
    HTTPRequest transportRequest;
    transportRequest.method = transportMethod(request.method);
    transportRequest.url = request.url;
    for (const auto& [name, value] : request.headers)
        transportRequest.headers[name] = value;
    transportRequest.timeout = request.timeout;
    if (const auto* data = std::get_if<Uploadable::Data>(&uploadable_.payload)) {
        transportRequest.body = std::string(data->bytes.begin(), data->bytes.end());
    } else {
        const auto& file = std::get<Uploadable::File>(uploadable_.payload);
        auto bytes = readFile(file.path);
        if (!bytes) {
            // The failure takes the same path as a transport error, so it too is held back while
            // the task is suspended.
            session->delegateQueue().async([self = shared_from_this(), path = file.path.string()] {
                self->arrived(DravinURLError::make(DravinURLError::fileUnreadable, path));
            });
            return;
        }
        transportRequest.body = std::move(*bytes);
    }
    {
        std::lock_guard lock(mutex_);
        metrics_.bytesSent = static_cast<std::int64_t>(transportRequest.body->size());
    }
    // The transport's callback must not keep the task alive; the session's list of outstanding
    // tasks does that.
    std::weak_ptr<DravinURLTask> weak = shared_from_this();
    const auto id = session->transport_->start(
        std::move(transportRequest),
        [weak](const DravinTransport::Result& result) {
            if (auto self = weak.lock())
                self->arrived(result);
        },
        session->delegateQueue());
    // The completion may already have run on another thread by now. A late id does no harm, since
    // only cancel() reads it and cancel() leaves completed tasks alone.
    std::lock_guard lock(mutex_);
    transferId_ = id;
}

void DravinURLTask::arrived(const DravinTransport::Result& result) {
    {
        std::lock_guard lock(mutex_);
        if (state_ == State::completed)
            return;
        // A canceling task is not held back; it passes on to finish() at once.
        if (state_ == State::suspended) {
            heldBack_ = result;
            return;
        }
    }
    finish(result);
}

// For a reply the delegate hears, in order: bytes sent, response, data, metrics, completion. An
// error goes straight to completion. The result is taken by value because a cancellation replaces
// it.
void DravinURLTask::finish(DravinTransport::Result result) {
    auto session = session_.lock();
    {
        std::lock_guard lock(mutex_);
        if (state_ == State::completed)
            return;
        if (state_ == State::canceling)
            result = DravinURLError::make(DravinURLError::cancelled);
    }
    auto delegate = session ? session->delegate() : nullptr;
    auto self = shared_from_this();
    std::optional<Error> error;

    if (const auto* reply = std::get_if<HTTPResponse>(&result)) {
        DravinHTTPResponse response;
        response.statusCode = reply->statusCode;
        for (const auto& [name, value] : reply->headers)
            response.headers[name] = value;
        DravinTaskMetrics metrics;
        {
            std::lock_guard lock(mutex_);
            response_ = response;
            metrics_.responseEnd = Clock::current().now();
            metrics_.bytesReceived = static_cast<std::int64_t>(reply->body.size());
            metrics = metrics_;
        }
        bool allowed = true;
        if (delegate) {
            // Progress comes once, after the reply: a 5000-byte body is reported as 5000 sent,
            // 5000 in total and 5000 expected.
            delegate->didSendBodyData(*session, *this, metrics.bytesSent, metrics.bytesSent, metrics.bytesSent);
            // No answer counts as a refusal. The handler writes to this local variable, so the
            // delegate must call it before didReceiveResponse returns.
            allowed = false;
            delegate->didReceiveResponse(*session, *this, response, [&allowed](bool allow) { allowed = allow; });
            if (allowed && !reply->body.empty())
                delegate->didReceiveData(*session, *this, reply->body);
            delegate->didFinishCollectingMetrics(*session, *this, metrics);
        }
        if (!allowed)
            error = DravinURLError::make(DravinURLError::cancelled);
    } else {
        error = std::get<Error>(result);
    }

    {
        std::lock_guard lock(mutex_);
        // Set after the reports above, so the delegate does not yet see a completed state during
        // them.
        state_ = State::completed;
    }
    if (session) {
        // Removed from the session's list before the last report; `self` keeps the task alive
        // until that call returns.
        session->forget(*this);
        if (delegate)
            delegate->didComplete(*session, self, error);
    }
}

// ---- Session

DravinURLSession::DravinURLSession(std::shared_ptr<DravinTransport> transport,
                                   std::shared_ptr<DravinURLSessionDelegate> delegate, DispatchQueue& delegateQueue)
    : transport_(std::move(transport)), delegateQueue_(delegateQueue), delegate_(std::move(delegate)) {}

std::shared_ptr<DravinURLSession> DravinURLSession::make(std::shared_ptr<DravinTransport> transport,
                                                         std::shared_ptr<DravinURLSessionDelegate> delegate,
                                                         DispatchQueue& delegateQueue) {
    // The constructor is private, so make_shared cannot reach it. Shared ownership is required
    // because tasks get their link to the session from weak_from_this().
    return std::shared_ptr<DravinURLSession>(
        new DravinURLSession(std::move(transport), std::move(delegate), delegateQueue));
}

std::shared_ptr<DravinURLTask> DravinURLSession::uploadTask(Uploadable uploadable) {
    std::lock_guard lock(mutex_);
    auto task =
        std::shared_ptr<DravinURLTask>(new DravinURLTask(nextIdentifier_++, std::move(uploadable), weak_from_this()));
    // After invalidation the caller still gets a task, but it is born completed, so resume() and
    // cancel() do nothing and the delegate hears nothing.
    if (!invalidated_)
        outstanding_.push_back(task);
    else
        task->state_ = DravinURLTask::State::completed;
    return task;
}

void DravinURLSession::invalidateAndCancel() {
    std::vector<std::shared_ptr<DravinURLTask>> tasks;
    {
        std::lock_guard lock(mutex_);
        invalidated_ = true;
        // Works on a copy, because finishing tasks call forget(), which locks this mutex and
        // changes the list.
        tasks = outstanding_;
    }
    for (auto& task : tasks)
        task->cancel();
}

std::shared_ptr<DravinURLSessionDelegate> DravinURLSession::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_;
}

void DravinURLSession::forget(const DravinURLTask& task) {
    std::lock_guard lock(mutex_);
    std::erase_if(outstanding_, [&](const auto& t) { return t.get() == &task; });
}

} // namespace Dravin
