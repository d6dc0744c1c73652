#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferDiskQueue.h"

#include "Platform/DispatchQueue.h"
#include "Platform/ProgramExit.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

std::atomic<std::size_t> gOutstanding{0};

} // namespace

struct FileTransferDiskQueue::State {
    std::string label;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void(const Deliverer&)>> tasks;
    bool running = false;
    bool ownerGone = false;

    // Ends once nothing is left and the owner went, or after a while of nothing to do; a new task starts another.
    static void loop(const std::shared_ptr<State>& self) {
        const Deliverer send = [](std::function<void()> delivery) {
            const auto pass = ProgramExit::enter();
            if (!pass)
                return;
            DispatchQueue::main().async(std::move(delivery));
        };
        std::unique_lock lock(self->mutex);
        for (;;) {
            if (self->tasks.empty()) {
                if (!self->ownerGone)
                    self->wake.wait_for(lock, std::chrono::seconds(2),
                                        [&] { return self->ownerGone || !self->tasks.empty(); });
                if (self->tasks.empty()) {
                    self->running = false;
                    return;
                }
            }
            auto task = std::move(self->tasks.front());
            self->tasks.pop_front();
            lock.unlock();
            if (!ProgramExit::began())
                task(send);
            // Released here, off the main thread: what the task captured (an open file) closes here too.
            task = nullptr;
            --gOutstanding;
            lock.lock();
        }
    }
};

FileTransferDiskQueue::FileTransferDiskQueue(std::string label) : state_(std::make_shared<State>()) {
    state_->label = std::move(label);
}

FileTransferDiskQueue::~FileTransferDiskQueue() {
    {
        std::lock_guard lock(state_->mutex);
        state_->ownerGone = true;
    }
    state_->wake.notify_all();
}

std::size_t FileTransferDiskQueue::outstandingWork() {
    return gOutstanding;
}

void FileTransferDiskQueue::post(std::function<void(const Deliverer&)> task) {
    ++gOutstanding;
    std::lock_guard lock(state_->mutex);
    state_->tasks.push_back(std::move(task));
    if (!state_->running) {
        state_->running = true;
        // Never joined: a call may hang for as long as its mount does.
        std::thread([state = state_] { State::loop(state); }).detach();
    }
    state_->wake.notify_one();
}
