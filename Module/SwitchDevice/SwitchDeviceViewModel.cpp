/*
 * Builds the sidebar's two sections from the home's device list and passes the arrival of a new
 * list on to dataFinishHandler. The fixed items are made once in the constructor, while device
 * rows are made anew by each build. A build edits the shared section item in place, so vectors
 * returned by earlier builds see the new rows too.
 */
#include "Module/SwitchDevice/SwitchDeviceViewModel.h"

#include "Common/Helper/NotificationNames.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Platform/NotificationCenter.h"

namespace {

SwitchDeviceItemPtr item(SwitchDeviceItemRootType type) {
    auto made = std::make_shared<SwitchDeviceItemData>();
    made->category = type;
    return made;
}

} // namespace

SwitchDeviceViewModel::SwitchDeviceViewModel()
    : myDeviceSection_(item(SwitchDeviceItemRootType::remoteDevice)),
      allDeviceItem_(item(SwitchDeviceItemRootType::allDevice)),
      assistanceSection_(item(SwitchDeviceItemRootType::assistance)) {
    auto& center = NotificationCenter::defaultCenter();
    successToken_ = center.observe(NotificationName::homeDidGetDeviceListDidSuccessNotification, nullptr, nullptr,
                                   [this](const Notification&) {
                                       // The handler is read on delivery, so it may be set after
                                       // construction; until then a notification has no effect.
                                       if (dataFinishHandler)
                                           dataFinishHandler();
                                   });
    // The sidebar keeps what it shows when a fetch fails.
    failureToken_ = center.observe(NotificationName::homeDidGetDeviceListDidFailNotification, nullptr, nullptr,
                                   [](const Notification&) {});
}

std::vector<SwitchDeviceItemPtr> SwitchDeviceViewModel::buildCategoryModels() {
    return buildCategoryModels(SpiltHomeDeviceData::shared().getDeviceListData);
}

std::vector<SwitchDeviceItemPtr>
SwitchDeviceViewModel::buildCategoryModels(const std::optional<DevicesResponse>& list) {
    auto& rows = myDeviceSection_->childrens;
    rows.clear();
    if (list) {
        // The extra slot is for the all-devices row: 3 devices reserve 4, and 1500 reserve 1001.
        rows.reserve(std::min(list->bindedDevices.size(), kMaxDeviceRows) + 1);
        for (const auto& device : list->bindedDevices) {
            if (rows.size() == kMaxDeviceRows)
                break;
            auto row = item(SwitchDeviceItemRootType::oneDevice);
            row->device = device;
            rows.push_back(std::move(row));
        }
    }
    // Added even without a list, so a built section has at least one row.
    rows.push_back(allDeviceItem_);
    return {myDeviceSection_, assistanceSection_};
}
