#pragma once

#include "Module/HomeDevice/ViewModel/HomeDeviceApplicationViewModel.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceInfoViewModel.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewKit.h"
#include "tests/Common/Storage/StorageTestFixture.h"
#include "tests/support/TestSupport.h"

#include <memory>
#include <string>
#include <vector>

// Records what the card and the shortcuts send, in order.
class RecordingDelegate final : public HomeDeviceViewDelegate, public HomeDeviceApplicationCellDelegate {
public:
    void homeDeviceUserDidClick(HomeDeviceUserAction action) override { actions.push_back(action); }
    void handleApplicationAction(HomeDeviceUserAction action,
                                 const std::shared_ptr<ApplicationItemModel>& application) override {
        actions.push_back(action);
        applications.push_back(application);
    }
    std::vector<HomeDeviceUserAction> actions;
    std::vector<std::shared_ptr<ApplicationItemModel>> applications;
};

class HomeDeviceViewsTest : public StorageTest {
protected:
    void TearDown() override {
        HomeDeviceViewKit::shared() = HomeDeviceViewKit();
        testLoop().drain();
        StorageTest::TearDown();
    }

    static std::shared_ptr<DeviceModel> device(DeviceLocalStatus status, const std::string& id = "pc") {
        auto d = std::make_shared<DeviceModel>();
        d->deviceID = id;
        d->alias = "Study PC";
        d->localStatus = status;
        // What the service would say, for pages that work the status out again.
        d->status.wrappedValue =
            status == DeviceLocalStatus::offline ? DeviceStatus::disconnected : DeviceStatus::connected;
        return d;
    }

    std::shared_ptr<HomeDeviceInfoViewModel> infoModel(std::shared_ptr<DeviceModel> shown) {
        return std::make_shared<HomeDeviceInfoViewModel>(std::move(shown), delegate);
    }

    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};
