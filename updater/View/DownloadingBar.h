#pragma once

#include "Common/UI/BaseView.h"
#include "updater/ViewModel/UpdaterStatus.h"

#include <filesystem>
#include <memory>
#include <optional>

class CustomLabel;

namespace VelkorUpdater {

class DownloadViewModel;

// The progress bar of the update page: a track with its fill, the status line below on the left and the
// percentage on the right.
class DownloadingBar final : public BaseView {
public:
    static constexpr int kTrackHeight = 6;
    static constexpr int kLabelGap = 6;

    DownloadingBar();

    // Shows the model's percentage and status now and follows them from then on.
    void configWithModel(const std::shared_ptr<DownloadViewModel>& model);
    // The fill takes the track's width at the moment of the call: a track not laid out yet gives no fill.
    void setPercent(int percent);
    // An installation that failed on a folder that cannot be written names the folder, and a full disk or a used-up
    // quota (`cause`, an errno) as the reason.
    void updateStatus(UpdaterStatus status, const std::optional<std::filesystem::path>& unwritableFolder = std::nullopt,
                      int cause = 0);

    [[nodiscard]] CustomLabel* statusLabel() const { return statusLabel_; }
    [[nodiscard]] CustomLabel* percentLabel() const { return percentLabel_; }
    [[nodiscard]] BaseView* barView() const { return barView_; }
    [[nodiscard]] BaseView* readyView() const { return readyView_; }
    [[nodiscard]] QSize sizeHint() const override;
    void layoutSubviews() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupViews();

    CustomLabel* statusLabel_ = nullptr;
    CustomLabel* percentLabel_ = nullptr;
    BaseView* barView_ = nullptr;
    BaseView* readyView_ = nullptr;
    int readyWidth_ = 0;
};

} // namespace VelkorUpdater
