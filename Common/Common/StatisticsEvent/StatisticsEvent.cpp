/*
 * Hands a report first to an optional process-wide observer and then to the limits kept by the
 * shared PageEventSentManager. The observer slot has its own mutex, while the limit test and its
 * counting run together under the manager's report lock. A page view has to pass two tests, by
 * event id and by title, and is then counted in two stores.
 */
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"

#include "Common/Common/StatisticsEvent/PageEventSentManager.h"
#include "Common/Common/StatisticsEvent/StatisticsEventID.h"
#include "Common/Log/Log.h"

#include <memory>
#include <mutex>

namespace {

std::mutex& observerLock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<StatisticsEvent::ReportObserver>& observerSlot() {
    static std::shared_ptr<StatisticsEvent::ReportObserver> slot;
    return slot;
}

} // namespace

void StatisticsEvent::setReportObserver(ReportObserver observer) {
    std::lock_guard lock(observerLock());
    // An empty function clears the slot, so report() has only the pointer to test.
    observerSlot() = observer ? std::make_shared<ReportObserver>(std::move(observer)) : nullptr;
}

void StatisticsEvent::report(std::string_view eventId, const std::vector<StatisticsParam>& params) {
    std::shared_ptr<ReportObserver> observer;
    {
        // Copying the pointer under the lock lets the observer run outside it: it may call
        // setReportObserver() itself without a deadlock, and a replaced observer lives until its
        // running call ends.
        std::lock_guard lock(observerLock());
        observer = observerSlot();
    }
    if (observer)
        (*observer)(eventId, params);
    // Nothing is sent either way: the limit test and its counting are all a report does.
    (void)canSendEvent(eventId, params);
}

bool StatisticsEvent::canSendEvent(std::string_view eventId, const std::vector<StatisticsParam>& params) {
    auto& manager = PageEventSentManager::shared();
    // Held until the return, so no other holder of this lock can count between the test and the
    // increase.
    auto lock = manager.lockReports();
    const std::string id(eventId);
    if (!manager.canSendEvent(eventId)) {
        Log::debug("埋点拦截-黑名单-不能上报-" + id);
        return false;
    }
    if (eventId == StatisticsEventID::appViewScreen) {
        const StatisticsParam* titleParam = nullptr;
        for (const auto& param : params) {
            if (param.key.rawValue == StatisticParamKey::title) {
                titleParam = &param;
                break;
            }
        }
        // A missing, non-text or empty title refuses the page view before either counter moves.
        const std::string* title = titleParam ? titleParam->value.text() : nullptr;
        if (!title || title->empty()) {
            Log::debug("埋点拦截-页面曝光-不可上报-标题无效");
            return false;
        }
        if (!manager.canSendPage(*title)) {
            Log::debug("埋点拦截-页面曝光-不可上报-" + *title + "-条件不足");
            return false;
        }
        Log::debug("埋点拦截-页面曝光-可以上报-" + *title);
        manager.increaseCount(*title, PageEventSentManager::Store::page);
    }
    Log::debug("埋点拦截-黑名单-可以上报-" + id);
    manager.increaseCount(eventId, PageEventSentManager::Store::report);
    return true;
}
