#pragma once

#include "Common/Common/ShellWindow.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Module/Home/ViewModel/HomeListPresenter.h"
#include "Module/Home/ViewModel/HomeListViewModel.h"
#include "tests/support/TestSupport.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mycomputer_test {

inline std::shared_ptr<DeviceModel> device(const std::string& id, const std::string& alias,
                                           DeviceStatus status = DeviceStatus::connected) {
    auto d = std::make_shared<DeviceModel>();
    d->deviceID = id;
    d->alias = alias;
    d->status = {status};
    return d;
}

inline DataResponse<DevicesResponse> reply(std::optional<std::shared_ptr<DeviceModel>> current,
                                           std::vector<std::shared_ptr<DeviceModel>> bound) {
    DataResponse<DevicesResponse> r;
    r.data.currentDevice = std::move(current);
    r.data.bindedDevices = std::move(bound);
    return r;
}

// An open control window as the card models see it.
class SessionWindow final : public ControlWindowControllerRef {
public:
    SessionWindow(std::optional<std::string> deviceId, std::optional<std::string> sharedId = std::nullopt)
        : deviceId_(std::move(deviceId)), sharedId_(std::move(sharedId)) {}

    ShellWindow* window() const override { return nullptr; }
    std::string typeName() const override { return "ControlDeviceWindowController"; }
    void close() override { ++closed; }
    void showWindow() override {}
    bool hasConnectManager() const override { return true; }
    std::optional<std::string> deviceId() const override { return deviceId_; }
    std::optional<std::string> sharedId() const override { return sharedId_; }
    ControlWindowTabs* tabs() override { return nullptr; }
    void releaseAllKey() override {}
    void addConnectingObserver(std::function<void(bool)> observer) override { observers.push_back(observer); }
    double connectStartTime() const override { return startTime; }

    void setConnecting(bool value) {
        for (const auto& o : observers)
            o(value);
    }

    int closed = 0;
    double startTime = 0;
    std::vector<std::function<void(bool)>> observers;

private:
    std::optional<std::string> deviceId_;
    std::optional<std::string> sharedId_;
};

// The page as the models see it: pop-ups are written down and answered by the test.
class Presenter final : public HomeListPresenter {
public:
    struct Shown {
        std::string kind, title, subtitle;
        std::function<void()> no;
        std::function<void()> yes;
        std::function<void(const std::string&)> renameYes;
    };
    bool presentRemoval(const std::string& title, const std::string& subtitle, std::function<void()> no,
                        std::function<void()> yes) override {
        shown.push_back({"removal", title, subtitle, std::move(no), std::move(yes), {}});
        return true;
    }
    bool presentRename(const std::string& name, std::function<void()> no,
                       std::function<void(const std::string&)> yes) override {
        shown.push_back({"rename", name, "", std::move(no), {}, std::move(yes)});
        return true;
    }
    void showLoading() override { calls.push_back("showLoading"); }
    void hideLoading() override { calls.push_back("hideLoading"); }
    void showError(const Error& error) override { calls.push_back("error " + error.description()); }

    std::vector<Shown> shown;
    std::vector<std::string> calls;
};

// The service and the program as the models see them: every call is written down and waits for the test.
struct World {
    template <class T> using Pending = std::deque<Resolver<T>>;
    Pending<DataResponse<DevicesResponse>> lists;
    Pending<BaseResponse> unbinds;
    Pending<DataResponse<DeviceModel>> renames;
    Pending<DataResponse<JoinRoomResponse>> joins;
    std::vector<std::string> calls;
    std::vector<std::string> events;
    std::vector<std::shared_ptr<ControlWindowControllerRef>> windows;

    template <class T> Promise<T> pending(Pending<T>& queue, std::string call) {
        calls.push_back(std::move(call));
        auto [promise, resolver] = Promise<T>::pending();
        queue.push_back(resolver);
        return promise;
    }

    ComputerCellModel::Services cellServices() {
        ComputerCellModel::Services s;
        s.controlWindows = [this] { return windows; };
        s.joinRoom = [this](const std::string& id) { return pending(joins, "join " + id); };
        s.joinShareRoom = [this](const std::string& id) { return pending(joins, "join share " + id); };
        s.dataEvent = [this](std::string_view id, const std::vector<StatisticsParam>& params,
                             const std::optional<StatisticsErrorInfo>& error) {
            std::string line(id);
            for (const auto& p : params)
                line += " " + p.key.rawValue + "=" + p.value.description();
            if (error)
                line += " error=" + std::to_string(error->code);
            events.push_back(line);
        };
        return s;
    }
    HomeListViewModel::Services services() {
        HomeListViewModel::Services s;
        s.deviceList = [this] { return pending(lists, "list"); };
        s.deviceUnbind = [this](const std::string& id) { return pending(unbinds, "unbind " + id); };
        s.shareDeviceUnbind = [this](const std::string& id) { return pending(unbinds, "unbind share " + id); };
        s.modifyDevice = [this](const std::string& id, const std::string& alias) {
            return pending(renames, "rename " + id + " " + alias);
        };
        s.logError = [this](const std::string& line, const char* function) {
            calls.push_back("log " + line + " in " + function);
        };
        s.cell = cellServices();
        return s;
    }

    template <class T> static void answer(Pending<T>& queue, T value) {
        auto resolver = queue.front();
        queue.pop_front();
        resolver.fulfill(std::move(value));
        testLoop().drain();
    }
    template <class T> static void fail(Pending<T>& queue, int code) {
        auto resolver = queue.front();
        queue.pop_front();
        resolver.reject(Error("api", code, "failed " + std::to_string(code)));
        testLoop().drain();
    }
};

} // namespace mycomputer_test
