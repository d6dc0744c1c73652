#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

// The file-system calls of one transfer, in the order they were handed over, on a thread of their own: a read or
// write into a mount that stops answering keeps that thread, never the main thread. Answers come back on the main
// queue. Work already handed over still runs, in order, after the owner went (a cancel's removal follows the write
// still waiting before it), and nobody waits for it: the owner may go at once.
class FileTransferDiskQueue final {
public:
    explicit FileTransferDiskQueue(std::string label);
    ~FileTransferDiskQueue();
    FileTransferDiskQueue(const FileTransferDiskQueue&) = delete;
    FileTransferDiskQueue& operator=(const FileTransferDiskQueue&) = delete;

    // `work` on the queue's thread, then `deliver` with its result on the main queue, unless the program has
    // begun to end. `deliver` must hold its owner weakly.
    template <class Result> void run(std::function<Result()> work, std::function<void(Result)> deliver) {
        post([work = std::move(work), deliver = std::move(deliver)](const Deliverer& send) mutable {
            auto result = std::make_shared<Result>(work());
            send([deliver = std::move(deliver), result] { deliver(std::move(*result)); });
        });
    }
    // Work handed to any disk queue whose answer is not on the main queue yet: what a test waits out before it
    // looks.
    [[nodiscard]] static std::size_t outstandingWork();

    // Work with no answer.
    void run(std::function<void()> work) {
        post([work = std::move(work)](const Deliverer&) { work(); });
    }

private:
    using Deliverer = std::function<void(std::function<void()>)>;
    void post(std::function<void(const Deliverer&)> task);

    struct State;
    std::shared_ptr<State> state_;
};
