#pragma once

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Storage/Network/HTTPMethod.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/BaseViewController.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/PageViewReporting.h"
#include "Module/ApplicationList/View/ApplicationListView.h"
#include "Module/ApplicationList/ViewController/ApplicationListViewController.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewKit.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/MacNavigationController.h"
#include "tests/Common/Storage/StorageTestFixture.h"
#include "tests/Module/ApplicationList/ApplicationListTestSupport.h"
#include "tests/support/PendingReplies.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

// Keeps what a page asked its toast to show, instead of showing it.
class RecordingToast final : public MyToast {
public:
    void showToast(const QString& text, const std::optional<Ruvane::AttributedString>&, QWidget* view, bool,
                   ToastLevel level, double, double, bool, std::function<void()>) override {
        shown.push_back({text.toStdString(), level, view});
    }
    void showError(QWidget* view, const Error& error) override {
        shown.push_back({"error " + error.description(), ToastLevel::haveIconWithError, view});
    }
    struct Shown {
        std::string text;
        ToastLevel level;
        QWidget* view;
    };
    std::vector<Shown> shown;
};

// A window holding a page stack, as the tabbed home holds its pages: a card page under it is where the list page
// lies, and pop-ups find their way to the stack through the key window.
class ApplicationListPageTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        StatisticsEvent::setReportObserver([this](std::string_view id, const std::vector<StatisticsParam>& params) {
            std::string line(id);
            for (const auto& p : params)
                line += " " + p.key.rawValue + "=" + p.value.description();
            reports.push_back(line);
        });
        // Page views of pages with a title; the pop-ups' own containers have none.
        PageViewReporting::setReporter([this](const std::string& id, const PageViewReporting::Params& params) {
            if (params.empty())
                return;
            std::string line(id);
            for (const auto& [key, value] : params)
                line += " " + key + "=" + value;
            reports.push_back(line);
        });
        // The panel brings an open control window forward through the program's windows.
        savedWindows = HomeDeviceViewModel::programWindows();
        HomeDeviceViewModel::programWindows() = windows();
        card = std::make_shared<BaseViewController>();
        stack = std::make_shared<Ruvane::MacNavigationController>(card);
        window.resize(1100, 704);
        stack->view()->setParent(&window);
        stack->view()->resize(window.size());
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
    }
    void TearDown() override {
        page.reset();
        stack.reset();
        card.reset();
        testLoop().drain();
        StatisticsEvent::setReportObserver(nullptr);
        PageViewReporting::setReporter(nullptr);
        HomeDeviceViewModel::programWindows() = savedWindows;
        HomeDeviceViewKit::shared() = HomeDeviceViewKit();
        StorageTest::TearDown();
    }

    static std::string describe(const API& target) {
        std::string line = std::string(methodName(target.method())) + " " + target.path();
        for (const auto& [key, value] : target.task().parameters)
            line += " " + key + "=" + (value.string() ? *value.string() : std::string("?"));
        return line;
    }

    ApplicationListServices services() {
        ApplicationListServices s;
        s.appList = [this](const API& target) { return lists.push(describe(target)); };
        s.pin = [this](const API& target) { return pins.push(describe(target)); };
        return s;
    }

    HomeDeviceWindows windows() {
        HomeDeviceWindows w;
        w.focusControlWindow = [this](const std::string& id) {
            calls.push_back("focus " + id);
            return controlOpen;
        };
        w.closeControlWindow = [this](const std::string& id, std::function<void()>) {
            if (controlOpen)
                calls.push_back("close " + id);
            return controlOpen;
        };
        w.openControlWindow = [this](const ConnectDeviceInput& input, std::function<void()>) {
            calls.push_back("open " + input.deviceId.value_or("") + (input.forceJoin.value_or(false) ? " forced" : ""));
        };
        w.launchInControlWindow = [this](const std::string& id, const LaunchAppInfo& info) {
            calls.push_back("launch " + id + " " + info.info.dapp_id());
            return controlOpen;
        };
        w.room = [](const std::string&) { return std::weak_ptr<ControllerConnectRoom>(); };
        return w;
    }

    static std::shared_ptr<DeviceModel> device(DeviceLocalStatus status, const std::string& id = "pc") {
        auto d = std::make_shared<DeviceModel>();
        d->deviceID = id;
        d->alias = "Study PC";
        d->localStatus = status;
        return d;
    }

    // Opens the page over the card, as the card does, and answers its reported fetch with the list.
    void open(DeviceLocalStatus status, ApplicationListViewModel::Applications list) {
        model = ApplicationListViewModel::make(services(), windows());
        model->currentDeviceModel =
            std::make_shared<HomeDeviceInfoViewModel>(device(status), std::weak_ptr<HomeDeviceViewDelegate>());
        page = std::make_shared<ApplicationListViewController>(model);
        auto recording = std::make_unique<RecordingToast>();
        toast = recording.get();
        page->setMyToast(std::move(recording));
        card->addChildViewController(page);
        page->placeOver(card->view());
        QApplication::processEvents();
        testLoop().drain();
        DataResponse<ApplicationListResponse> reply;
        reply.data.deviceAppList = std::move(list);
        lists.fulfill(reply);
        // The page counts its reloads from here on.
        auto reload = model->applicationFinishHandler;
        model->applicationFinishHandler = [this, reload] {
            ++reloads;
            reload();
        };
    }

    [[nodiscard]] ApplicationListView& list() const { return *page->applicationListView(); }

    // What the status row says, and whether the order button shows.
    [[nodiscard]] std::string status() const {
        return list().orderTitle()->stringValue().toStdString() + (list().orderButton()->isVisible() ? " [order]" : "");
    }

    HomeDeviceWindows savedWindows;
    QWidget window;
    std::shared_ptr<BaseViewController> card;
    std::shared_ptr<Ruvane::MacNavigationController> stack;
    std::shared_ptr<ApplicationListViewModel> model;
    std::shared_ptr<ApplicationListViewController> page;
    RecordingToast* toast = nullptr;
    Pending<DataResponse<ApplicationListResponse>> lists;
    Pending<DataResponse<ApplicationPinResponse>> pins;
    std::vector<std::string> calls;
    std::vector<std::string> reports;
    bool controlOpen = false;
    int reloads = 0;
};
