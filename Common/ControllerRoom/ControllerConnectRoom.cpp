#include "Common/ControllerRoom/ControllerConnectRoom.h"

#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ProbingViewModel.h"

#include <utility>

std::shared_ptr<ControllerConnectRoom> ControllerConnectRoom::make(std::string deviceId, ControllerConnectRoomType type,
                                                                   std::optional<std::string> assistPassCode) {
    std::shared_ptr<ControllerConnectRoom> room(
        new ControllerConnectRoom(std::move(deviceId), type, std::move(assistPassCode)));
    room->probingViewModel_->setDelegate(std::weak_ptr<ProbingDelegate>(room));
    return room;
}

ControllerConnectRoom::ControllerConnectRoom(std::string deviceId, ControllerConnectRoomType type,
                                             std::optional<std::string> assistPassCode)
    : deviceId_(std::move(deviceId)), connectType_(type), assistPassCode_(std::move(assistPassCode)),
      streamer_(StreamerManager::share()), probingViewModel_(ProbingViewModel::make()) {}

ControllerConnectRoom::~ControllerConnectRoom() = default;

ProbingViewModel& ControllerConnectRoom::probingViewModel() {
    return *probingViewModel_;
}

void ControllerConnectRoom::registerDelegate(const RoomDelegateRef& delegate) {
    if (!delegate)
        return;
    for (const auto& box : roomRegisterDelegateBoxs_) {
        if (auto live = box.delegate.lock(); live && live == delegate.streamer)
            return;
    }
    roomRegisterDelegateBoxs_.push_back({delegate.streamer, delegate.room, true});
}

void ControllerConnectRoom::unregisterDelegate(const StreamerDelegate* delegate) {
    std::erase_if(roomRegisterDelegateBoxs_, [delegate](const ControllerConnectRoomDelegateBox& box) {
        auto live = box.delegate.lock();
        return live && live.get() == delegate;
    });
}

bool ControllerConnectRoom::isInUse() const {
    for (const auto& box : roomRegisterDelegateBoxs_) {
        if (!box.delegate.expired())
            return true;
    }
    return false;
}

std::vector<std::shared_ptr<StreamerDelegate>> ControllerConnectRoom::liveDelegates() const {
    std::vector<std::shared_ptr<StreamerDelegate>> live;
    for (const auto& box : roomRegisterDelegateBoxs_) {
        if (auto delegate = box.delegate.lock())
            live.push_back(std::move(delegate));
    }
    return live;
}

std::vector<std::shared_ptr<ControllerConnectRoomDelegate>> ControllerConnectRoom::liveRoomDelegates() const {
    std::vector<std::shared_ptr<ControllerConnectRoomDelegate>> live;
    for (const auto& box : roomRegisterDelegateBoxs_) {
        if (auto delegate = box.roomManagerDelegate.lock())
            live.push_back(std::move(delegate));
    }
    return live;
}

// Every waiter is answered: by the login or connect it waits for, by the room leaving, or by its time-out.
Promise<uint64_t> ControllerConnectRoom::addLoginWaiter(const StreamerDelegate* owner) {
    auto [promise, resolver] = Promise<uint64_t>::pending();
    waitLogginEndSeals_.push_back({resolver, owner});
    DispatchQueue::main().asyncAfter(kWaiterTimeout,
                                     [resolver] { resolver.reject(PromiseError::make(PromiseError::timedOut)); });
    return promise;
}

Promise<uint64_t> ControllerConnectRoom::addConnectWaiter(const StreamerDelegate* owner) {
    auto [promise, resolver] = Promise<uint64_t>::pending();
    (ownLoginConnectWaiters_.empty() ? waitConnectEndSeals_ : ownLoginConnectWaiters_).push_back({resolver, owner});
    DispatchQueue::main().asyncAfter(kWaiterTimeout,
                                     [resolver] { resolver.reject(PromiseError::make(PromiseError::timedOut)); });
    return promise;
}

void ControllerConnectRoom::resolveLoginWaiters(uint64_t handle) {
    auto waiters = std::exchange(waitLogginEndSeals_, {});
    for (const auto& waiter : waiters)
        waiter.resolver.fulfill(handle);
}

void ControllerConnectRoom::rejectLoginWaiters(const Error& error) {
    auto waiters = std::exchange(waitLogginEndSeals_, {});
    for (const auto& waiter : waiters)
        waiter.resolver.reject(error);
}

void ControllerConnectRoom::resolveConnectWaiters(uint64_t handle) {
    auto waiters = std::exchange(waitConnectEndSeals_, {});
    auto parked = std::exchange(ownLoginConnectWaiters_, {});
    waiters.insert(waiters.end(), parked.begin(), parked.end());
    for (const auto& waiter : waiters)
        waiter.resolver.fulfill(handle);
}

void ControllerConnectRoom::resolveWaitersOfConnect(uint64_t handle) {
    auto waiters = std::exchange(waitConnectEndSeals_, {});
    for (const auto& waiter : waiters)
        waiter.resolver.fulfill(handle);
}

void ControllerConnectRoom::rejectConnectWaiters(const Error& error) {
    auto waiters = std::exchange(waitConnectEndSeals_, {});
    auto parked = std::exchange(ownLoginConnectWaiters_, {});
    waiters.insert(waiters.end(), parked.begin(), parked.end());
    for (const auto& waiter : waiters)
        waiter.resolver.reject(error);
}

void ControllerConnectRoom::rejectWaitersOf(const StreamerDelegate* caller, const Error& error) {
    if (!caller) {
        rejectLoginWaiters(error);
        rejectConnectWaiters(error);
        return;
    }
    std::vector<Waiter> rejected;
    for (auto* list : {&waitLogginEndSeals_, &waitConnectEndSeals_, &ownLoginConnectWaiters_}) {
        std::erase_if(*list, [&](const Waiter& waiter) {
            if (waiter.owner != caller)
                return false;
            rejected.push_back(waiter);
            return true;
        });
    }
    for (const auto& waiter : rejected)
        waiter.resolver.reject(error);
}

void ControllerConnectRoom::rejectWaitersOfFailedLogin(const Error& error) {
    rejectLoginWaiters(error);
    auto waiters = std::exchange(waitConnectEndSeals_, {});
    for (const auto& waiter : waiters)
        waiter.resolver.reject(error);
}
