#pragma once

#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Response/ApplicationItemModel.h"
#include "Common/Storage/Network/Response/ApplicationListResponse.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Platform/Error.h"
#include "Platform/Promise.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The two service calls of the sheet; the program's go through makeAPIRequest, tests script them.
struct AddAppServices {
    std::function<Promise<DataResponse<ApplicationListResponse>>(const std::string& deviceID)> appList;
    // The complete pinned list the device shall have, in order.
    std::function<Promise<DataResponse<ApplicationListResponse>>(const std::string& deviceID,
                                                                 std::vector<std::string> appIDs)>
        batchPin;
};

// What one row of the sheet's table shows: row 0 is the header with the count of listed applications, every other
// row one application, greyed when it is already pinned.
struct AddAppRowContent {
    bool isHeader = false;
    int appCount = 0;
    std::shared_ptr<ApplicationItemModel> app;
    bool isPinned = false;
    bool isChosen = false;
};

using ApplicationItems = std::vector<std::shared_ptr<ApplicationItemModel>>;

// The add-applications sheet's data: a device's applications with the pinned ones apart, the user's ticks in the
// order made, the search results the page hands in, and the one request that pins the old and the ticked together.
// It serves the page's table (rows, heights, ticking) and reaches back only to reload it. Main thread.
class AddAppViewModel final : public std::enable_shared_from_this<AddAppViewModel> {
public:
    static constexpr double kHeaderHeight = 50;
    static constexpr double kRowHeight = 64;

    [[nodiscard]] static AddAppServices programServices();
    [[nodiscard]] static std::shared_ptr<AddAppViewModel> make(std::shared_ptr<DeviceModel> deviceModel,
                                                               AddAppServices services = programServices());

    std::shared_ptr<DeviceModel> deviceModel;
    ApplicationItems allApps;
    ApplicationItems pinedApps;
    ApplicationItems choosedApps;
    bool isSearching = false;
    ApplicationItems searchResultApps;

    std::function<void(bool isSearchChange)> dataFinishHandler;
    std::function<void()> chooseCellChangeCallBack;
    std::function<void(const Error&)> errorHandler;
    // The page's table: the whole of it, or one row.
    std::function<void()> reloadTable;
    std::function<void(int row)> reloadRow;

    void startFetchAppList();
    void batchPinChoosedApp(std::function<void()> successCallBack, std::function<void(const Error&)> failCallBack);
    // Clears every row's pressed mark; reloads the table when one was set.
    void resetPressedCells();

    [[nodiscard]] const ApplicationItems& shownApps() const { return isSearching ? searchResultApps : allApps; }
    [[nodiscard]] int numberOfRows() const;
    [[nodiscard]] double heightOfRow(int row) const;
    [[nodiscard]] AddAppRowContent contentOfRow(int row) const;
    // Ticks or unticks the row's application; false for the header and for pinned applications, which stay as they
    // are.
    [[nodiscard]] bool shouldSelectRow(int row);
    void selectionDidChange() { resetPressedCells(); }

    [[nodiscard]] bool isPinned(const ApplicationItemModel& app) const;
    [[nodiscard]] bool isChosen(const ApplicationItemModel& app) const;

    // The applications whose name holds the text, both sides lower-cased; nameless ones never match.
    [[nodiscard]] static ApplicationItems searchResult(const ApplicationItems& apps, std::string_view text);

private:
    explicit AddAppViewModel(AddAppServices services) : services_(std::move(services)) {}

    AddAppServices services_;
};
