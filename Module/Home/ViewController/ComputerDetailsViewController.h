/*
 * Ties a device id to a view model and a details view. The id is fixed at construction, while the
 * view comes later, in loadView.
 */
#pragma once

#include "Common/UI/BaseViewController.h"
#include "Module/Home/ViewModel/ComputerDetailViewModel.h"

#include <QSize>
#include <memory>
#include <string>

class ComputerDetailView;

// The device details pop-up, opened from a device card of the tabbed home window with the device's id.
class ComputerDetailsViewController final : public BaseViewController {
public:
    static constexpr QSize kSize{500, 360};

    // The services can be passed in to replace the program's own, which are the default.
    explicit ComputerDetailsViewController(
        std::string deviceId, ComputerDetailViewModel::Services services = ComputerDetailViewModel::programServices());

    void loadView() override;
    void viewDidLoad() override;

    [[nodiscard]] const std::string& deviceId() const { return deviceId_; }
    [[nodiscard]] const std::shared_ptr<ComputerDetailViewModel>& viewModel() const { return viewModel_; }
    // Null until loadView has run.
    [[nodiscard]] ComputerDetailView* detailView() const { return detailView_; }

private:
    std::shared_ptr<ComputerDetailViewModel> viewModel_;
    std::string deviceId_;
    ComputerDetailView* detailView_ = nullptr;
};
