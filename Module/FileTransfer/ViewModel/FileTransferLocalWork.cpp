#include "Module/FileTransfer/ViewModel/FileTransferLocalWork.h"

#include "Platform/DispatchQueue.h"
#include "Platform/ProgramExit.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

std::atomic<std::size_t> gOutstanding{0};

} // namespace

struct FileTransferLocalWork::State : std::enable_shared_from_this<FileTransferLocalWork::State> {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void(const Deliverer&)>> tasks;
    std::size_t threads = 0;
    std::size_t busy = 0;
    std::atomic<bool> stopping{false};

    void loop() {
        std::weak_ptr<State> weak = weak_from_this();
        const Deliverer send = [weak](std::function<void()> delivery) {
            auto self = weak.lock();
            if (!self || self->stopping)
                return;
            const auto pass = ProgramExit::enter();
            if (!pass)
                return;
            DispatchQueue::main().async([weak, delivery = std::move(delivery)] {
                auto live = weak.lock();
                if (live && !live->stopping)
                    delivery();
            });
        };
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || !tasks.empty(); });
            // Calls handed over before the owner went still run (a removal asked at the close), unanswered.
            if (tasks.empty())
                return;
            auto task = std::move(tasks.front());
            tasks.pop_front();
            ++busy;
            lock.unlock();
            task(send);
            // Released here, before the next wait: what the call captured goes with it.
            task = nullptr;
            --gOutstanding;
            lock.lock();
            --busy;
        }
    }
};

FileTransferLocalWork::FileTransferLocalWork() : state_(std::make_shared<State>()) {}

FileTransferLocalWork::~FileTransferLocalWork() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
}

std::size_t FileTransferLocalWork::outstandingWork() {
    return gOutstanding;
}

void FileTransferLocalWork::post(std::function<void(const Deliverer&)> task) {
    ++gOutstanding;
    std::lock_guard lock(state_->mutex);
    state_->tasks.push_back(std::move(task));
    if (state_->busy + state_->tasks.size() > state_->threads) {
        // Each thread holds the state until it ends; none is joined, since a call may hang as long as its folder.
        std::thread([state = state_] { state->loop(); }).detach();
        ++state_->threads;
    }
    state_->wake.notify_one();
}
