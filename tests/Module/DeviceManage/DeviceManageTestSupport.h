#pragma once

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Module/DeviceManage/ViewModel/DeviceManageViewModel.h"
#include "tests/support/TestSupport.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace devicemanage_test {

inline std::shared_ptr<DeviceModel> device(const std::string& id, std::int64_t platform = 1,
                                           std::vector<std::string> controllers = {},
                                           DeviceStatus status = DeviceStatus::connected) {
    auto d = std::make_shared<DeviceModel>();
    d->deviceID = id;
    d->alias = "name of " + id;
    d->platform = platform;
    d->status = {status};
    for (const auto& c : controllers) {
        ParticipantsInfo p;
        p.deviceId = c;
        d->participantsInfo.push_back(p);
    }
    return d;
}

inline DataResponse<MyDeviceListResponse> reply(std::string current, std::vector<std::shared_ptr<DeviceModel>> desktop,
                                                std::vector<std::shared_ptr<DeviceModel>> mobile = {},
                                                std::vector<std::shared_ptr<DeviceModel>> tv = {}) {
    DataResponse<MyDeviceListResponse> r;
    r.data.currentDeviceId = std::move(current);
    r.data.desktopDevices = std::move(desktop);
    r.data.mobileDevices = std::move(mobile);
    r.data.tvDevices = std::move(tv);
    return r;
}

// The service as the model sees it: every call is written down and waits until the test answers it.
struct World {
    template <class T> using Pending = std::deque<Resolver<T>>;
    Pending<DataResponse<MyDeviceListResponse>> lists;
    std::map<std::string, Pending<DataResponse<DeviceDetailResponse>>> details;
    Pending<DataResponse<DeviceModel>> renames;
    Pending<BaseResponse> unbinds;
    std::vector<std::string> calls;
    DeviceInfo info;

    DeviceManageViewModel::Services services() {
        DeviceManageViewModel::Services s;
        s.myDeviceList = [this] {
            calls.push_back("list");
            auto [promise, resolver] = Promise<DataResponse<MyDeviceListResponse>>::pending();
            lists.push_back(resolver);
            return promise;
        };
        s.deviceDetail = [this](const std::string& id) {
            calls.push_back("detail " + id);
            auto [promise, resolver] = Promise<DataResponse<DeviceDetailResponse>>::pending();
            details[id].push_back(resolver);
            return promise;
        };
        s.modifyDevice = [this](const std::string& id, const std::string& alias) {
            calls.push_back("rename " + id + " " + alias);
            auto [promise, resolver] = Promise<DataResponse<DeviceModel>>::pending();
            renames.push_back(resolver);
            return promise;
        };
        s.deviceUnbind = [this](const std::string& id) {
            calls.push_back("unbind " + id);
            auto [promise, resolver] = Promise<BaseResponse>::pending();
            unbinds.push_back(resolver);
            return promise;
        };
        s.closeControlWindow = [this](const std::string& id) { calls.push_back("close window " + id); };
        s.localInfo = [this]() -> const DeviceInfo& { return info; };
        s.logError = [this](const std::string& line) { calls.push_back("log " + line); };
        return s;
    }

    void answerList(DataResponse<MyDeviceListResponse> r) {
        auto resolver = lists.front();
        lists.pop_front();
        resolver.fulfill(std::move(r));
        testLoop().drain();
    }
    void answerDetail(const std::string& id, std::vector<std::vector<std::string>> rows) {
        auto resolver = details[id].front();
        details[id].pop_front();
        DataResponse<DeviceDetailResponse> r;
        r.data.details = std::move(rows);
        resolver.fulfill(std::move(r));
        testLoop().drain();
    }
    template <class T> static void fail(Pending<T>& pending, int code) {
        auto resolver = pending.front();
        pending.pop_front();
        resolver.reject(Error("api", code, "failed " + std::to_string(code)));
        testLoop().drain();
    }
};

// The usage events reported while it exists: id, then key=value of each parameter.
struct EventLog {
    std::vector<std::string> events;
    EventLog() {
        StatisticsEvent::setReportObserver([this](std::string_view id, const std::vector<StatisticsParam>& params) {
            std::string line(id);
            for (const auto& p : params)
                line += " " + p.key.rawValue + "=" + p.value.description();
            events.push_back(line);
        });
    }
    ~EventLog() { StatisticsEvent::setReportObserver(nullptr); }
    [[nodiscard]] std::vector<std::string> named(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.rfind(prefix, 0) == 0)
                out.push_back(e);
        return out;
    }
};

} // namespace devicemanage_test
