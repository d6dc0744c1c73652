#pragma once

#include "Platform/Error.h"

#include <functional>
#include <memory>
#include <string>

class DeviceManageListViewModel;

// What the device management page's flows ask of the page on screen.
class DeviceManagePresenter {
public:
    virtual ~DeviceManagePresenter() = default;

    // Links the list, the detail panel and the action bar to the current rows and redraws them.
    virtual void refreshViews(const std::shared_ptr<DeviceManageListViewModel>& list) = 0;
    // Details (with or without the action bar) or the introduction; ends with a reload of the list.
    virtual void updateLayout(bool showDetail, bool hideAction) = 0;
    virtual void reloadListTable() = 0;
    virtual void showLoading(const std::string& text) = 0;
    virtual void hideLoading() = 0;
    virtual void showError(const Error& error) = 0;
    virtual void showSuccessToast(const std::string& text) = 0;
    // Opens the rename pop-up over the page's pop-up; false when the page is in none. `confirm` gets the typed
    // name and answers whether the pop-up should close.
    virtual bool showEditPopup(const std::string& name, std::function<bool(const std::string&)> confirm,
                               std::function<void()> cancel) = 0;
    virtual void closeEditPopup() = 0;
    // The removal alert; the completion gets the index of the pressed button. False when no window can hold it.
    virtual bool showDeleteAlert(std::function<void(int button)> completion) = 0;
};
