#pragma once

#include <cstddef>
#include <functional>
#include <memory>

// The local pane's file-system calls, made off the main thread. A call into a folder that stops answering (a
// network mount whose server went away) keeps its thread for as long as the folder hangs; the next call takes an
// idle thread or a new one, so a stalled folder holds neither the main thread nor the pane's next call.
class FileTransferLocalWork final {
public:
    FileTransferLocalWork();
    // Calls handed over and not yet taken still run; each thread ends once nothing is left for it. Nothing is
    // delivered from then on.
    ~FileTransferLocalWork();
    FileTransferLocalWork(const FileTransferLocalWork&) = delete;
    FileTransferLocalWork& operator=(const FileTransferLocalWork&) = delete;

    // `work` on a worker thread, then `deliver` with its result on the main queue, unless this is gone by then or
    // the program has begun to end. Neither may hold its owner strongly.
    template <class Result> void run(std::function<Result()> work, std::function<void(Result)> deliver) {
        post([work = std::move(work), deliver = std::move(deliver)](const Deliverer& send) mutable {
            auto result = std::make_shared<Result>(work());
            send([deliver = std::move(deliver), result] { deliver(std::move(*result)); });
        });
    }

    // Calls handed to any pane's work whose answer is not on the main queue yet: what a test waits out before it
    // looks.
    [[nodiscard]] static std::size_t outstandingWork();

private:
    using Deliverer = std::function<void(std::function<void()>)>;
    void post(std::function<void(const Deliverer&)> task);

    struct State;
    std::shared_ptr<State> state_;
};
