#pragma once

#include "Common/UI/BaseViewController.h"
#include "updater/ViewModel/DownloadViewModel.h"

#include <memory>
#include <string>
#include <vector>

namespace VelkorUpdater {

class AppDelegate;
class UpdaterView;

// The window's content: reads the launch arguments, binds the page to the download model and starts the
// download as soon as its view loads.
class UpdaterViewController final : public BaseViewController {
public:
    UpdaterViewController(std::shared_ptr<AppDelegate> delegate, DownloadViewModelServices services,
                          std::vector<std::string> arguments);
    ~UpdaterViewController() override;

    void viewDidLoad() override;

    // The window controller's title strip, which the drag strip covers; 0 outside such a window.
    void setTitlebarHeight(double height) { titlebarHeight_ = height; }

    [[nodiscard]] const std::shared_ptr<DownloadViewModel>& viewModel();
    [[nodiscard]] UpdaterView* updaterView() const { return updaterView_; }
    [[nodiscard]] QWidget* moveWindowView() const { return moveWindowView_; }

private:
    void attachPage();

    std::shared_ptr<AppDelegate> delegate_;
    DownloadViewModelServices services_;
    std::vector<std::string> arguments_;
    std::shared_ptr<DownloadViewModel> viewModel_;
    double titlebarHeight_ = 0;
    UpdaterView* updaterView_ = nullptr;
    QWidget* moveWindowView_ = nullptr;
};

} // namespace VelkorUpdater
