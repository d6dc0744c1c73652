/*
 * Shows how far an update has come as a filled track, with a status text and a percentage below
 * it. configWithModel copies the model's current values into the views and then registers
 * observers, which pass later changes to setPercent and updateStatus. setPercent turns the
 * percentage into a fill width in pixels and has layoutSubviews apply it, the same method a resize
 * ends in. updateStatus changes text and colour and leaves the geometry alone.
 */
#include "updater/View/DownloadingBar.h"

#include "Common/Log/Log.h"
#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "updater/ViewModel/DownloadViewModel.h"

#include <QPointer>
#include <cerrno>

namespace VelkorUpdater {

DownloadingBar::DownloadingBar() {
    setupViews();
}

void DownloadingBar::setupViews() {
    barView_ = new BaseView(this);
    barView_->setWantsLayer(true);
    barView_->setLayerBackgroundColor(Colors::color_bg_percent_total.color());
    barView_->setCornerRadius(3);

    // A child of the track, so its coordinates start at the track's left edge and Qt clips it to
    // the track.
    readyView_ = new BaseView(barView_);
    readyView_->setWantsLayer(true);
    readyView_->setLayerBackgroundColor(Colors::color_bg_percent_ready.color());
    readyView_->setCornerRadius(3);

    statusLabel_ = new CustomLabel(this);
    statusLabel_->setTextFont(appFont(14));
    statusLabel_->setTextColor(Colors::color_text_download_title_normal.color());
    statusLabel_->setStringValue(QString::fromStdString(Localizable::Updater::download()));

    percentLabel_ = new CustomLabel(this);
    percentLabel_->setTextFont(appFont(14));
    percentLabel_->setTextColor(Colors::color_text_download_percent.color());
    percentLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QSize DownloadingBar::sizeHint() const {
    // Track, gap and one line of text: a label 17 high gives 6 + 6 + 17 = 29. UpdaterView uses
    // this height to place what lies below the bar.
    return QSize(560, kTrackHeight + kLabelGap + statusLabel_->sizeHint().height());
}

void DownloadingBar::resizeEvent(QResizeEvent* event) {
    BaseView::resizeEvent(event);
    layoutSubviews();
}

void DownloadingBar::layoutSubviews() {
    barView_->setGeometry(0, 0, width(), kTrackHeight);
    readyView_->setGeometry(0, 0, readyWidth_, kTrackHeight);
    const int labelTop = kTrackHeight + kLabelGap;
    const int labelHeight = std::max(0, height() - labelTop);
    // The status may name a folder: it takes what the percentage leaves.
    const int percentRoom = percentLabel_->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + kLabelGap;
    // The two labels may overlap; the percentage is right-aligned, so its text stays at the far
    // end. At width 560 with "100%" 34 wide, the status gets max(280, 560 - 40) = 520 and the
    // percentage box starts at 280.
    statusLabel_->setGeometry(0, labelTop, std::max(width() / 2, width() - percentRoom), labelHeight);
    percentLabel_->setGeometry(width() / 2, labelTop, width() - width() / 2, labelHeight);
}

void DownloadingBar::setPercent(int percent) {
    const double ratio = double(percent) / 100.0;
    // Rounded down to whole pixels: 33 on a track 560 wide gives 184.8, so 184.
    readyWidth_ = int(barView_->width() * ratio);
    percentLabel_->setStringValue(QString::number(percent) + "%");
    layoutSubviews();
}

namespace {

// The cause is an errno value; 0 and codes without a case of their own get the general text.
std::string unwritableText(const std::filesystem::path& folder, int cause) {
    switch (cause) {
    case ENOSPC:
        return Localizable::Updater::diskFull(folder.string());
    case EDQUOT:
        return Localizable::Updater::quotaFull(folder.string());
    default:
        return Localizable::Updater::folderNotWritable(folder.string());
    }
}

} // namespace

void DownloadingBar::updateStatus(UpdaterStatus status, const std::optional<std::filesystem::path>& unwritableFolder,
                                  int cause) {
    const QColor normal = Colors::color_text_download_title_normal.color();
    const QColor error = Colors::color_text_download_title_error.color();
    switch (status) {
    case UpdaterStatus::downloading:
        statusLabel_->setStringValue(QString::fromStdString(Localizable::Updater::download()));
        statusLabel_->setTextColor(normal);
        break;
    case UpdaterStatus::error:
        statusLabel_->setStringValue(QString::fromStdString(Localizable::Updater::downloadError()));
        statusLabel_->setTextColor(error);
        break;
    // Pausing leaves the last text and colour standing.
    case UpdaterStatus::pause:
        break;
    case UpdaterStatus::installing:
        statusLabel_->setStringValue(QString::fromStdString(Localizable::Updater::installing()));
        break;
    // A folder is given only when writing to it failed; other failures get the general text.
    case UpdaterStatus::installError:
        statusLabel_->setStringValue(QString::fromStdString(unwritableFolder ? unwritableText(*unwritableFolder, cause)
                                                                             : Localizable::Updater::installError()));
        statusLabel_->setTextColor(error);
        break;
    case UpdaterStatus::complete:
        statusLabel_->setStringValue(QString::fromStdString(Localizable::Updater::updateSuccess()));
        break;
    }
}

void DownloadingBar::configWithModel(const std::shared_ptr<DownloadViewModel>& model) {
    setPercent(model->downloadingPercent.value());
    // The observers are kept by the model and may outlive this widget; QPointer turns null when
    // the widget is deleted.
    QPointer<DownloadingBar> weak = this;
    model->downloadingPercent.addObserver([weak](int percent) {
        Log::info("进度-收到进度-" + std::to_string(percent));
        if (weak)
            weak->setPercent(percent);
    });
    updateStatus(model->updaterStatus.value(), model->unwritableFolder, model->unwritableCause);
    // The model stores this observer, so a shared_ptr captured here would keep the model alive
    // through itself. The folder and cause are read when the status changes, so the model must set
    // them before the status.
    std::weak_ptr<DownloadViewModel> weakModel = model;
    model->updaterStatus.addObserver([weak, weakModel](UpdaterStatus status) {
        auto model = weakModel.lock();
        if (weak)
            weak->updateStatus(status, model ? model->unwritableFolder : std::nullopt,
                               model ? model->unwritableCause : 0);
    });
}

} // namespace VelkorUpdater
