/*
 * Lists a device's applications, pins and unpins them, and marks them launched or closed. A
 * handler looks up the device first, then the application named in the path. A pin is nothing but
 * a time in pinedAt: no value means not pinned, and rising times give the order of the pinned
 * list. A new pin gets the latest time and goes last, while a replacement takes over the old pin's
 * time and with it the place.
 */
#include "DevService/DevServiceRouting.h"

#include <algorithm>

namespace {

using namespace DevServiceReplies;
using namespace DevServiceJSON;

const char* kNoApp = "The application does not exist";

// The pointer leads into device.apps, so it holds only until that vector grows or shrinks. Null
// means no such id.
DevServiceApp* findApp(DevServiceDevice& device, const std::string& dappID) {
    auto found =
        std::find_if(device.apps.begin(), device.apps.end(), [&](const auto& a) { return a.dappId == dappID; });
    return found == device.apps.end() ? nullptr : &*found;
}

// Only applications with a pin time get into the result, so the sort can read the times without a
// check. Equal times keep the order of device.apps.
std::vector<const DevServiceApp*> pinned(const DevServiceDevice& device) {
    std::vector<const DevServiceApp*> result;
    for (const auto& app : device.apps) {
        if (app.pinedAt)
            result.push_back(&app);
    }
    std::stable_sort(result.begin(), result.end(), [](auto* a, auto* b) { return *a->pinedAt < *b->pinedAt; });
    return result;
}

DevServiceReply appList(const std::vector<const DevServiceApp*>& apps, std::string_view address) {
    return ok([&](Writer& w) {
        w.StartObject();
        w.Key("device_app_list");
        w.StartArray();
        for (const auto* app : apps)
            writeApp(w, *app, address);
        w.EndArray();
        w.EndObject();
    });
}

DevServiceReply oneApp(const DevServiceApp& app, std::string_view address) {
    return ok([&](Writer& w) { writeApp(w, app, address); });
}

// The last pin time plus one, so pins keep the order they were made in.
int64_t nextPinTime(const DevServiceDevice& device) {
    // Starting from the clock covers a device without pins. With the clock at 1000 and pins at
    // 1000 and 1001, the loop raises the result to 1002, so two pins made within one clock step
    // still get different times.
    int64_t latest = devServiceNow();
    for (const auto& app : device.apps) {
        if (app.pinedAt)
            latest = std::max(latest, *app.pinedAt + 1);
    }
    return latest;
}

DevServiceReply all(DevServiceContext& c) {
    DevServiceDevice* device = c.account.device(c.arguments[0]);
    if (!device)
        return failure(DevServiceCode::deviceNotExist, DevServiceCode::noDeviceMessage);
    std::vector<const DevServiceApp*> apps;
    for (const auto& app : device->apps)
        apps.push_back(&app);
    return appList(apps, c.address);
}

DevServiceReply allPinned(DevServiceContext& c) {
    DevServiceDevice* device = c.account.device(c.arguments[0]);
    if (!device)
        return failure(DevServiceCode::deviceNotExist, DevServiceCode::noDeviceMessage);
    return appList(pinned(*device), c.address);
}

// The path names the application first and the device second, hence arguments[1] for the device.
DevServiceReply pin(DevServiceContext& c) {
    DevServiceDevice* device = c.account.device(c.arguments[1]);
    if (!device)
        return failure(DevServiceCode::deviceNotExist, DevServiceCode::noDeviceMessage);
    DevServiceApp* app = findApp(*device, c.arguments[0]);
    if (!app)
        return failure(DevServiceCode::objectNotExit, kNoApp);
    std::optional<int64_t> slot;
    if (auto replaced = c.bodyString("replace_dapp_id")) {
        DevServiceApp* old = findApp(*device, *replaced);
        if (!old)
            return failure(DevServiceCode::objectNotExit, kNoApp);
        // With pins A=10, B=20 and C=30, pinning D in place of B saves 20, clears B and gives D
        // the 20: the order becomes A, D, C.
        slot = old->pinedAt;
        old->pinedAt.reset();
    }
    // An application that is already pinned keeps its own time. One that replaces itself was
    // cleared just above and gets the same time back.
    if (!app->pinedAt)
        app->pinedAt = slot ? *slot : nextPinTime(*device);
    c.changed = true;
    return oneApp(*app, c.address);
}

DevServiceReply unpin(DevServiceContext& c) {
    DevServiceDevice* device = c.account.device(c.arguments[1]);
    if (!device)
        return failure(DevServiceCode::deviceNotExist, DevServiceCode::noDeviceMessage);
    DevServiceApp* app = findApp(*device, c.arguments[0]);
    if (!app)
        return failure(DevServiceCode::objectNotExit, kNoApp);
    // Saved before the reset, because the replacement below inherits it.
    const auto slot = app->pinedAt;
    app->pinedAt.reset();
    if (auto replacement = c.query.find("replace_dapp_id"); replacement != c.query.end()) {
        DevServiceApp* other = findApp(*device, replacement->second);
        if (!other)
            return failure(DevServiceCode::objectNotExit, kNoApp);
        // Overwrites a time the replacement already had: with A=10 and C=30, unpinning A in favour
        // of C moves C to 10. If the application was not pinned there is no time to inherit, and
        // the replacement goes last.
        other->pinedAt = slot ? *slot : nextPinTime(*device);
    }
    c.changed = true;
    return oneApp(*app, c.address);
}

DevServiceReply action(DevServiceContext& c) {
    DevServiceDevice* device = c.account.device(c.arguments[1]);
    if (!device)
        return failure(DevServiceCode::deviceNotExist, DevServiceCode::noDeviceMessage);
    DevServiceApp* app = findApp(*device, c.arguments[0]);
    if (!app)
        return failure(DevServiceCode::objectNotExit, kNoApp);
    // Tested before the action is read, so an offline device gives this reply even when the action
    // is missing or unknown.
    if (device->status != "CONNECTED")
        return failure(DevServiceCode::deviceOffline, "The device is offline");
    auto kind = c.bodyInteger("app_action");
    if (!kind)
        return failure(DevServiceCode::paraError, "Missing action", "app_action");
    // 1 launches the application, 2 closes it.
    if (*kind == 1) {
        app->appStatus = 1;
        app->lastLaunchedAt = devServiceNow();
    } else if (*kind == 2) {
        app->appStatus = 0;
    } else {
        return failure(DevServiceCode::paraError, "Unknown action", "app_action");
    }
    c.changed = true;
    return oneApp(*app, c.address);
}

DevServiceReply batchPin(DevServiceContext& c) {
    DevServiceDevice* device = c.account.device(c.arguments[0]);
    if (!device)
        return failure(DevServiceCode::deviceNotExist, DevServiceCode::noDeviceMessage);
    const auto ids = c.body ? strings(*c.body, "dapp_ids") : std::vector<std::string>{};
    // All ids are checked before any pin is cleared, so one unknown id leaves the present pins as
    // they were.
    for (const auto& id : ids) {
        if (!findApp(*device, id))
            return failure(DevServiceCode::objectNotExit, kNoApp);
    }
    for (auto& app : device->apps)
        app.pinedAt.reset();
    // The clock is read once and the index added, so the times rise in the order of the request:
    // a, b, c at 1000 become 1000, 1001, 1002. An id given twice keeps its later place, and an
    // empty list just unpins everything.
    const int64_t base = devServiceNow();
    for (size_t i = 0; i < ids.size(); ++i)
        findApp(*device, ids[i])->pinedAt = base + int64_t(i);
    c.changed = true;
    return appList(pinned(*device), c.address);
}

} // namespace

// The placeholders fill c.arguments from left to right. In a path with one placeholder the device
// is arguments[0]; in a path with two it is arguments[1].
void addAppRoutes(std::vector<DevServiceRoute>& routes) {
    routes.push_back({"GET", "/api/v1/app/list/of/device/{}", true, all});
    routes.push_back({"PUT", "/api/v1/app/{}/of/device/{}/pin", true, pin});
    routes.push_back({"DELETE", "/api/v1/app/{}/of/device/{}/pin", true, unpin});
    routes.push_back({"POST", "/api/v1/app/{}/of/device/{}/action", true, action});
    routes.push_back({"POST", "/api/v1/app/pin/of/device/{}", true, batchPin});
    routes.push_back({"GET", "/api/v1/app/pin/of/device/{}", true, allPinned});
}
