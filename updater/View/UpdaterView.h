#pragma once

#include "Common/UI/BaseView.h"
#include "Common/UI/NSLabelClickableLinks.h"
#include "updater/ViewModel/UpdaterStatus.h"

#include <memory>

class CustomLabel;
class QTextEdit;
namespace Ruvane {
class ImageView;
class MacButton;
} // namespace Ruvane

namespace VelkorUpdater {

class DownloadViewModel;
class DownloadingBar;

// The update page: background and rocket, title, subtitle with the version, the change log, the progress bar, the
// control button and the web-site line. It shows the model and passes the button's clicks on; nothing else.
class UpdaterView final : public BaseView, public NSLabelClickableLinksDelegate {
public:
    static constexpr const char* kWebsiteHost = "www.velkor.example";
    static constexpr const char* kOverseaWebsiteHost = "global.velkor.example";
    static constexpr const char* kHomePage = "https://www.velkor.example/";

    explicit UpdaterView(const QRect& frame, QWidget* parent = nullptr);

    // Shows the model's state now and follows it; the model is held weakly.
    void configWithViewModel(const std::shared_ptr<DownloadViewModel>& model);
    void updateControlButton(UpdaterStatus status);
    void clickControlButton();
    void openWebsite(const std::optional<QString>& address);

    void didClickLink(NSLabelClickableLinks& label, const QString& name, TextRange range,
                      const std::optional<QUrl>& url) override;

    [[nodiscard]] CustomLabel* titleLabel() const { return titleLabel_; }
    [[nodiscard]] CustomLabel* subTitleLabel() const { return subTitleLabel_; }
    [[nodiscard]] QTextEdit* changeLog() const { return changeLog_; }
    [[nodiscard]] DownloadingBar* downloadingBar() const { return downloadingBar_; }
    [[nodiscard]] Ruvane::MacButton* controlButton() const { return controlButton_; }
    [[nodiscard]] NSLabelClickableLinks* websiteLabel() const { return websiteLabel_; }

    void layoutSubviews() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void draw(QPainter& painter) override;

private:
    void setupViews();
    void setupWebsiteLabel();

    std::weak_ptr<DownloadViewModel> viewModel_;
    Ruvane::ImageView* rocketImage_ = nullptr;
    CustomLabel* titleLabel_ = nullptr;
    CustomLabel* subTitleLabel_ = nullptr;
    QWidget* changeLogContainer_ = nullptr;
    QTextEdit* changeLog_ = nullptr;
    DownloadingBar* downloadingBar_ = nullptr;
    Ruvane::MacButton* controlButton_ = nullptr;
    NSLabelClickableLinks* websiteLabel_ = nullptr;
};

} // namespace VelkorUpdater
