#pragma once

#include "Dravin/DravinTransport.h"
#include "Dravin/DravinURLRequest.h"
#include "Dravin/Uploadable.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Error.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Dravin {

class DravinURLSession;

// Failures the session itself reports.
namespace DravinURLError {
inline constexpr std::string_view domain = "DravinURLError";
enum Code : int {
    cancelled = -999,
    // The file of a file upload could not be read.
    fileUnreadable = -1100,
};
[[nodiscard]] Error make(Code code, std::string_view detail = {});
[[nodiscard]] bool isCancellation(const Error& error);
} // namespace DravinURLError

// When an attempt started and ended on the dispatch clock, and how many bytes went each way.
struct DravinTaskMetrics {
    double fetchStart = 0;
    double responseEnd = 0;
    std::int64_t bytesSent = 0;
    std::int64_t bytesReceived = 0;
};

// One attempt at sending one upload. It starts suspended; resume() sends it. Its reports reach the session's
// delegate on the session's delegate queue.
class DravinURLTask final : public std::enable_shared_from_this<DravinURLTask> {
public:
    enum class State { running, suspended, canceling, completed };

    [[nodiscard]] std::uint64_t taskIdentifier() const { return identifier_; }
    [[nodiscard]] State state() const;
    [[nodiscard]] const DravinURLRequest& originalRequest() const { return uploadable_.request; }
    [[nodiscard]] const DravinURLRequest& currentRequest() const { return uploadable_.request; }
    [[nodiscard]] std::optional<DravinHTTPResponse> response() const;

    void resume();
    // A reply that arrives while suspended is held back until the next resume().
    void suspend();
    void cancel();

private:
    friend class DravinURLSession;
    DravinURLTask(std::uint64_t identifier, Uploadable uploadable, std::weak_ptr<DravinURLSession> session);

    void start();
    void arrived(const DravinTransport::Result& result);
    void finish(DravinTransport::Result result);

    const std::uint64_t identifier_;
    const Uploadable uploadable_;
    std::weak_ptr<DravinURLSession> session_;
    mutable std::mutex mutex_;
    State state_ = State::suspended;
    bool started_ = false;
    std::optional<std::uint64_t> transferId_;
    std::optional<DravinTransport::Result> heldBack_;
    std::optional<DravinHTTPResponse> response_;
    DravinTaskMetrics metrics_;
};

// What the session tells about its tasks, always on its delegate queue.
class DravinURLSessionDelegate {
public:
    virtual ~DravinURLSessionDelegate() = default;
    virtual void didSendBodyData(DravinURLSession& session, DravinURLTask& task, std::int64_t bytesSent,
                                 std::int64_t totalBytesSent, std::int64_t totalBytesExpectedToSend) = 0;
    // The handler is called once: true lets the task go on, false cancels it.
    virtual void didReceiveResponse(DravinURLSession& session, DravinURLTask& task, const DravinHTTPResponse& response,
                                    const std::function<void(bool)>& completionHandler) = 0;
    virtual void didReceiveData(DravinURLSession& session, DravinURLTask& task, const std::string& data) = 0;
    virtual void didFinishCollectingMetrics(DravinURLSession& session, DravinURLTask& task,
                                            const DravinTaskMetrics& metrics) = 0;
    virtual void didComplete(DravinURLSession& session, const std::shared_ptr<DravinURLTask>& task,
                             const std::optional<Error>& error) = 0;
    virtual void didFinishEventsForBackgroundSession(DravinURLSession& session) = 0;
};

// Makes upload tasks over a transport and reports them to one delegate, which it keeps until invalidated.
class DravinURLSession final : public std::enable_shared_from_this<DravinURLSession> {
public:
    [[nodiscard]] static std::shared_ptr<DravinURLSession> make(std::shared_ptr<DravinTransport> transport,
                                                                std::shared_ptr<DravinURLSessionDelegate> delegate,
                                                                DispatchQueue& delegateQueue);

    [[nodiscard]] std::shared_ptr<DravinURLTask> uploadTask(Uploadable uploadable);
    // Cancels every outstanding task; no task is made afterwards.
    void invalidateAndCancel();

    [[nodiscard]] DispatchQueue& delegateQueue() const { return delegateQueue_; }
    [[nodiscard]] std::shared_ptr<DravinURLSessionDelegate> delegate() const;

private:
    friend class DravinURLTask;
    DravinURLSession(std::shared_ptr<DravinTransport> transport, std::shared_ptr<DravinURLSessionDelegate> delegate,
                     DispatchQueue& delegateQueue);
    void forget(const DravinURLTask& task);

    std::shared_ptr<DravinTransport> transport_;
    DispatchQueue& delegateQueue_;
    mutable std::mutex mutex_;
    std::shared_ptr<DravinURLSessionDelegate> delegate_;
    std::uint64_t nextIdentifier_ = 1;
    bool invalidated_ = false;
    std::vector<std::shared_ptr<DravinURLTask>> outstanding_;
};

} // namespace Dravin
