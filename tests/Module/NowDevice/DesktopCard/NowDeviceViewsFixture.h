#pragma once

#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Module/NowDevice/ViewModel/NowDeviceCellDelegate.h"
#include "Platform/DispatchQueue.h"
#include "tests/Common/Storage/StorageTestFixture.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QEnterEvent>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

// The page as the card's parts see it: it writes down what they ask for, in order.
class RecordingPage final : public NowDeviceCellDelegate {
public:
    void joinRoom() override { calls.push_back("joinRoom"); }
    void showControlledWindow() override { calls.push_back("showControlledWindow"); }
    void showFileTransferWindow() override { calls.push_back("showFileTransferWindow"); }
    void wakeOnLanCurrentDevice() override { calls.push_back("wakeOnLanCurrentDevice"); }
    void disconnectControlled(const std::string& client) override { calls.push_back("disconnect " + client); }
    void disconnectAllControlled() override { calls.push_back("disconnectAll"); }
    void quickLaunch(const LaunchAppInfo&) override { calls.push_back("quickLaunch"); }
    void showAddAppAlert() override { calls.push_back("showAddAppAlert"); }
    void showAppManagePage(const std::vector<std::shared_ptr<ApplicationItemModel>>&) override {
        calls.push_back("showAppManagePage");
    }
    void closeWakeOnLanFail() override { calls.push_back("closeWakeOnLanFail"); }

    std::vector<std::string> calls;
};

class NowDeviceViewsTest : public StorageTest {
protected:
    void TearDown() override {
        // Pictures read from disk arrive through workers: none may still be on its way.
        DispatchQueue::global().barrierSync([] {});
        testLoop().drain();
        StorageTest::TearDown();
    }

    static std::shared_ptr<DeviceModel> device(DeviceLocalStatus status, bool wakeOnLan = false,
                                               const std::string& wallpaper = "") {
        auto d = std::make_shared<DeviceModel>();
        d->deviceID = "pc";
        d->alias = "Studio PC";
        d->localStatus = status;
        d->supportWOL = wakeOnLan;
        d->wallpaperUrl = wallpaper;
        return d;
    }

    static void enter(QWidget& view, QPoint at) {
        QEnterEvent event(at, view.mapTo(view.window(), at), view.mapToGlobal(at));
        QApplication::sendEvent(&view, &event);
    }
    // Shows a window and makes it the active one, where the pointer is tracked.
    static void activate(QWidget& window) {
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
    }
    static void leave(QWidget& view) {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(&view, &event);
    }

    std::shared_ptr<RecordingPage> page = std::make_shared<RecordingPage>();
};
