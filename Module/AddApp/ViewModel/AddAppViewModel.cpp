/*
 * Keeps the application lists and works out each table row from them on request, so a row has no
 * state of its own here. A fetch fills allApps and, from it, pinedApps; ticks build choosedApps; a
 * search switches the source of the rows through isSearching and leaves the ticks alone.
 * Applications are compared by id. Service completions hold the model weakly and report through
 * the callbacks, which the page has to set before it starts the fetch.
 */
#include "Module/AddApp/ViewModel/AddAppViewModel.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIRequest.h"

#include <algorithm>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace {

// Compares ids, not addresses, since a pin reply replaces pinedApps with a list whose objects need
// not be those in allApps.
bool sameApplication(const ApplicationItemModel& a, const ApplicationItemModel& b) {
    // Two applications without an id count as the same one: the service never sends such, and a stray one then
    // behaves the same everywhere.
    return a.dappId == b.dappId;
}

bool contains(const ApplicationItems& list, const ApplicationItemModel& app) {
    return std::any_of(list.begin(), list.end(), [&](const auto& item) { return sameApplication(*item, app); });
}

// Lower-cases through ICU, as a byte-wise conversion would miss letters outside ASCII. The root
// locale keeps the result independent of the user's language: "I" becomes "i" under Turkish
// settings too.
std::string lowercased(std::string_view text) {
    std::string result;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(result);
    return result;
}

Morvith::AnyValue number(size_t value) {
    return Morvith::AnyValue(int64_t(value));
}

} // namespace

AddAppServices AddAppViewModel::programServices() {
    AddAppServices services;
    services.appList = [](const std::string& deviceID) {
        return makeAPIRequest<DataResponse<ApplicationListResponse>>(API::getDeviceAppList(deviceID));
    };
    services.batchPin = [](const std::string& deviceID, std::vector<std::string> appIDs) {
        return makeAPIRequest<DataResponse<ApplicationListResponse>>(API::batchPinApp(deviceID, std::move(appIDs)));
    };
    return services;
}

std::shared_ptr<AddAppViewModel> AddAppViewModel::make(std::shared_ptr<DeviceModel> deviceModel,
                                                       AddAppServices services) {
    // The constructor is private, which rules out std::make_shared. The model has to live in a
    // shared_ptr, because the requests call weak_from_this.
    std::shared_ptr<AddAppViewModel> model(new AddAppViewModel(std::move(services)));
    model->deviceModel = std::move(deviceModel);
    return model;
}

void AddAppViewModel::startFetchAppList() {
    if (!deviceModel || !services_.appList)
        return;
    std::weak_ptr<AddAppViewModel> weak = weak_from_this();
    (void)services_.appList(deviceModel->deviceID)
        .done([weak](const DataResponse<ApplicationListResponse>& reply) {
            auto self = weak.lock();
            if (!self)
                return;
            self->allApps = reply.data.deviceAppList;
            self->pinedApps.clear();
            // Keeps only applications with a pin time, which is what lets the sort below
            // dereference pinedAt unchecked.
            std::copy_if(self->allApps.begin(), self->allApps.end(), std::back_inserter(self->pinedApps),
                         [](const auto& app) { return app->pinedAt.has_value(); });
            // Equal pin times keep the reply's order.
            std::stable_sort(self->pinedApps.begin(), self->pinedApps.end(),
                             [](const auto& a, const auto& b) { return *a->pinedAt < *b->pinedAt; });
            const size_t total = self->allApps.size();
            const size_t pinned = self->pinedApps.size();
            // The sizes are unsigned, so a plain subtraction could wrap round to a huge number; 10
            // in total with 3 pinned gives 7.
            const size_t remaining = total > pinned ? total - pinned : 0;
            Log::debug("埋点-showAddAppListNewUI-可添加应用总数: " + std::to_string(total) +
                       ", 已添加: " + std::to_string(pinned) + ", 剩余可添加: " + std::to_string(remaining));
            StatisticsEvent::report(
                "show_add_app_list_newUI",
                {{"count_num", number(total)}, {"content_num", number(pinned)}, {"content2_num", number(remaining)}});
            if (self->dataFinishHandler)
                self->dataFinishHandler(false);
        })
        .catchError([weak](const Error& error) {
            Log::error("AppList - " + error.description());
            if (auto self = weak.lock(); self && self->errorHandler)
                self->errorHandler(error);
        });
}

void AddAppViewModel::batchPinChoosedApp(std::function<void()> successCallBack,
                                         std::function<void(const Error&)> failCallBack) {
    if (!deviceModel || !services_.batchPin)
        return;
    std::vector<std::string> ids;
    ids.reserve(pinedApps.size() + choosedApps.size());
    // The pinned ids go first, then the ticked ones in the order of ticking: a, b pinned and d, c
    // ticked are sent as a, b, d, c.
    for (const auto* list : {&pinedApps, &choosedApps})
        for (const auto& app : *list)
            ids.push_back(app->dappId.value_or(""));
    // Counted now, as the ticks may change before the reply arrives.
    const size_t added = choosedApps.size();
    std::weak_ptr<AddAppViewModel> weak = weak_from_this();
    (void)services_.batchPin(deviceModel->deviceID, std::move(ids))
        .done([weak, added, successCallBack](const DataResponse<ApplicationListResponse>& reply) {
            // Only the list needs the model; the report and the callback run even if it is gone by
            // then.
            if (auto self = weak.lock())
                self->pinedApps = reply.data.deviceAppList;
            Log::debug("埋点-addAppSuccessNewUI-本次添加应用数量: " + std::to_string(added));
            StatisticsEvent::report("add_app_success_newUI", {{"count_num", number(added)}});
            if (successCallBack)
                successCallBack();
        })
        .catchError([failCallBack](const Error& error) {
            Log::error("AppList Pin - " + error.description());
            if (failCallBack)
                failCallBack(error);
        });
}

void AddAppViewModel::resetPressedCells() {
    bool cleared = false;
    // Goes through allApps, not the shown rows, so marks on applications that a search hides are
    // cleared too.
    for (const auto& app : allApps) {
        if (!app->isPressed)
            continue;
        app->isPressed = false;
        cleared = true;
        Log::debug("[AddApp] 重置 app '" + app->name.value_or("") + "' 的 pressed 状态");
    }
    if (!cleared)
        return;
    Log::debug("[AddApp] 检测到 cell 状态变化，重新加载表格");
    if (reloadTable)
        reloadTable();
}

int AddAppViewModel::numberOfRows() const {
    return int(shownApps().size()) + 1;
}

double AddAppViewModel::heightOfRow(int row) const {
    return row == 0 ? kHeaderHeight : kRowHeight;
}

AddAppRowContent AddAppViewModel::contentOfRow(int row) const {
    const auto& shown = shownApps();
    AddAppRowContent content;
    if (row <= 0) {
        content.isHeader = true;
        content.appCount = int(shown.size());
        return content;
    }
    // Row n shows shown[n - 1], so a row equal to the size is still valid. Past the end the
    // content has no application, and the page then stops filling the row.
    if (size_t(row) > shown.size())
        return content;
    content.app = shown[size_t(row) - 1];
    content.isPinned = isPinned(*content.app);
    // Pinned wins over ticked: after a successful pin the same applications are still in
    // choosedApps.
    content.isChosen = !content.isPinned && isChosen(*content.app);
    return content;
}

bool AddAppViewModel::shouldSelectRow(int row) {
    const auto& shown = shownApps();
    if (row <= 0 || size_t(row) > shown.size())
        return false;
    const auto app = shown[size_t(row) - 1];
    if (isPinned(*app))
        return false;
    if (isChosen(*app))
        std::erase_if(choosedApps, [&](const auto& item) { return sameApplication(*item, *app); });
    else
        choosedApps.push_back(app);
    // The lists are already changed here, so both callbacks read the new state.
    if (reloadRow)
        reloadRow(row);
    if (chooseCellChangeCallBack)
        chooseCellChangeCallBack();
    return true;
}

bool AddAppViewModel::isPinned(const ApplicationItemModel& app) const {
    return contains(pinedApps, app);
}

bool AddAppViewModel::isChosen(const ApplicationItemModel& app) const {
    return contains(choosedApps, app);
}

// Keeps the order of the given list and matches anywhere in the name: "HOT" finds "Photos". An
// empty text would match every named application.
ApplicationItems AddAppViewModel::searchResult(const ApplicationItems& apps, std::string_view text) {
    const std::string needle = lowercased(text);
    ApplicationItems result;
    for (const auto& app : apps)
        if (app->name && lowercased(*app->name).find(needle) != std::string::npos)
            result.push_back(app);
    return result;
}
