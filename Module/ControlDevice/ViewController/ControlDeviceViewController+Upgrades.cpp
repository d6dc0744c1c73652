#include "Common/Log/Log.h"
#include "Common/Storage/Network/Environment.h"
#include "Common/UI/Alerts.h"
#include "Module/ControlDevice/Model/NegotiateInfo.h"
#include "Module/ControlDevice/ViewController/ControlDevicePageViews.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/ViewModel/QuickUnlockViewModel.h"
#include "Resources/AssetImage.h"
#include "Resources/LocalizedTable.h"

#include <QApplication>
#include <sstream>

namespace {

std::string describe(const void* overlay) {
    std::ostringstream text;
    text << "SilentUpgradeLoading(" << overlay << ")";
    return text.str();
}

QString localized(std::string_view key) {
    return QString::fromStdString(LocalizedTable::text(key));
}

} // namespace

std::function<void(const std::string&)>& ControlDeviceViewController::openURL() {
    static std::function<void(const std::string&)> open;
    return open;
}

// ---- Silent-upgrade overlay ---------------------------------------------------------------------------------------

QWidget* ControlDeviceViewController::silentUpgradeLoading() const {
    return pageViews_ ? pageViews_->silentUpgradeLoading.data() : nullptr;
}

void ControlDeviceViewController::showSilentUpgradeLoading(bool show) {
    auto& overlay = secondPartViews().silentUpgradeLoading;
    if (show) {
        Log::info(overlay ? "静默更新-在vc上-显示loading-有loading" : "静默更新-在vc上-显示loading-没loading");
        if (!overlay && isViewLoaded()) {
            overlay = new SilentUpgradeLoading(view());
            overlay->hide();
            insertBelowFloatingBall(overlay);
            updateSilentUpgradeLoadingLayout(isInFullScreen);
        }
        if (!overlay)
            return;
        overlay->show();
        overlay->raise();
        overlay->needStartLoading = true;
        overlay->setNeedsDisplay();
        return;
    }
    Log::info(overlay ? "静默更新-在vc上-关闭loading-有loading" : "静默更新-在vc上-关闭loading-没loading");
    if (!overlay)
        return;
    overlay->hide();
    overlay->stopRotation();
    overlay->reset();
    Log::info("静默更新-在vc上-移除loading");
    overlay->deleteLater();
    overlay = nullptr;
}

void ControlDeviceViewController::updateSilentUpgradeLoadingText(const std::string& text) {
    auto& overlay = secondPartViews().silentUpgradeLoading;
    if (!overlay) {
        Log::info("静默更新-在vc上-更新loading文案-没loading-" + text);
        return;
    }
    Log::info("静默更新-在vc上-更新loading文案-有loading-" + describe(overlay.data()) + "-" + text);
    overlay->setTipText(text);
}

void ControlDeviceViewController::updateSilentUpgradeLoadingCountDownText(std::optional<int> seconds) {
    auto& overlay = secondPartViews().silentUpgradeLoading;
    const std::string value = std::to_string(seconds.value_or(-99));
    if (!overlay) {
        Log::info("静默更新-在vc上-更新倒计时文案-没loading-" + value);
        return;
    }
    Log::info("静默更新-在vc上-更新倒计时文案-有loading-" + describe(overlay.data()) + "-" + value);
    overlay->updateCountDown(seconds, !seconds);
}

void ControlDeviceViewController::updateSilentUpgradeLoadingResult(int result) {
    auto& overlay = secondPartViews().silentUpgradeLoading;
    if (!overlay) {
        Log::info("静默更新-在vc上-更新结果-没loading-" + std::to_string(result));
        return;
    }
    Log::info("静默更新-在vc上-更新结果-有loading-" + std::to_string(result));
    overlay->silentUpgradeResult =
        result >= 0 && result <= 3 ? SilentUpgradeLoading::Result(result) : SilentUpgradeLoading::Result::unknown;
    overlay->setTipText(SilentUpgradeLoading::resultText(overlay->silentUpgradeResult));
}

std::string ControlDeviceViewController::getSilentUpgradeLoadingResultText() const {
    const auto* overlay = pageViews_ ? pageViews_->silentUpgradeLoading.data() : nullptr;
    const std::string text = SilentUpgradeLoading::resultText(overlay ? overlay->silentUpgradeResult
                                                                      : SilentUpgradeLoading::Result::unknown);
    Log::info((overlay ? "静默更新-在vc上-获取结果文案-有loading-" : "静默更新-在vc上-获取结果文案-没loading-") + text);
    return text;
}

void ControlDeviceViewController::updateSilentUpgradeLoadingLayout(bool isFullScreen) {
    auto* overlay = silentUpgradeLoading();
    if (!overlay || !isViewLoaded())
        return;
    const int top = isFullScreen ? 0 : int(kTitleBarHeight);
    overlay->setGeometry(0, top, view()->width(), std::max(0, view()->height() - top));
}

// ---- Restart toast ------------------------------------------------------------------------------------------------

void ControlDeviceViewController::showTopTipsToAutoRestartAndUpdate(std::function<void()> sendStopUpdate) {
    auto& views = secondPartViews();
    if (views.countDown.isRunning() || !isViewLoaded())
        return;
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    auto stop = [weak] {
        if (auto page = std::dynamic_pointer_cast<ControlDeviceViewController>(weak.lock()))
            page->secondPartViews().countDown.stop();
    };
    auto* toast = new TriggerUpgradeTopToast(
        [stop, sendStopUpdate = std::move(sendStopUpdate)] {
            if (sendStopUpdate)
                sendStopUpdate();
            stop();
        },
        stop);
    views.topToast = toast;
    addOnTop(toast);
    QPointer<TriggerUpgradeTopToast> weakToast(toast);
    views.countDown.setSeconds = [weakToast](int seconds) {
        if (weakToast)
            weakToast->setSeconds(seconds);
    };
    views.countDown.remove = [weakToast] {
        if (weakToast)
            weakToast->removeFromSuperview();
    };
    views.countDown.start();
    layoutSecondPartViews();
}

// ---- Negotiation warnings -----------------------------------------------------------------------------------------

void ControlDeviceViewController::showControlledUpgradePrompt(int source) {
    Log::info("升级提示-来源 " + std::to_string(source));
}

void ControlDeviceViewController::showNoSupportRealColorToast() {
    auto& views = secondPartViews();
    if ((views.noSupportRealColorToast && views.noSupportRealColorToast->parentWidget()) || !isViewLoaded())
        return;
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    auto clear = [weak] {
        if (auto page = std::dynamic_pointer_cast<ControlDeviceViewController>(weak.lock()))
            page->secondPartViews().noSupportRealColorToast = nullptr;
    };
    auto* toast = new InteractiveToast(
        localized("Control.Menu.VideoColor.toast"), localized("Alert.UpdateNotice.knowMore"),
        [clear] {
            const std::string address = Environment::webSiteURL() + "/download";
            // Only a web address goes to the browser.
            if (address.starts_with("https://") || address.starts_with("http://"))
                if (openURL())
                    openURL()(address);
            clear();
        },
        clear);
    views.noSupportRealColorToast = toast;
    addOnTop(toast);
    layoutSecondPartViews();
}

namespace {

// The page's window, else the key window.
QWidget* alertWindow(ControlDeviceViewController& page) {
    if (page.isViewLoaded() && page.view()->window() && page.view()->window() != page.view())
        return page.view()->window();
    return QApplication::activeWindow();
}

void showNegotiateAlert(ControlDeviceViewController& page, NegotiateInfoSupportResult result,
                        NegotiateInfoSupportResult offersSwitch, const std::optional<NegotiateInfoMatchReason>& reason,
                        const std::function<void()>& switchSettings) {
    QWidget* window = alertWindow(page);
    if (!window || !reason)
        return;
    const QPixmap icon = assetImage("icon_alert_warning");
    if (result == offersSwitch) {
        if (!reason->title || !reason->message || !reason->confirm)
            return;
        (void)showAlert(window, QString::fromStdString(*reason->title), QString::fromStdString(*reason->message), icon,
                        {QString::fromStdString(*reason->confirm), localized("Common.Error.Alert.cancel")},
                        [switchSettings](int index) {
                            if (index == 0 && switchSettings)
                                switchSettings();
                        });
        return;
    }
    if (!reason->message)
        return;
    (void)showAlert(window, localized("Common.Error.Alert.title"), QString::fromStdString(*reason->message), icon,
                    {localized("Common.Error.Alert.cancel")}, {});
}

} // namespace

void ControlDeviceViewController::showColorNotSupportAlert(NegotiateInfoSupportResult result,
                                                           const std::optional<NegotiateInfoMatchReason>& reason) {
    showNegotiateAlert(*this, result, NegotiateInfoSupportResult::closeHDR, reason, switchToTrueColorClosingHDR);
}

void ControlDeviceViewController::showHDRNotSupportAlert(NegotiateInfoSupportResult result,
                                                         const std::optional<NegotiateInfoMatchReason>& reason) {
    showNegotiateAlert(*this, result, NegotiateInfoSupportResult::closeColor, reason, switchToHDRClosingTrueColor);
}

void ControlDeviceViewController::showFrameQualityNotSupportAlert(
    const std::optional<NegotiateInfoMatchReason>& reason) {
    // No result offers a switch here.
    showNegotiateAlert(*this, NegotiateInfoSupportResult::support, NegotiateInfoSupportResult::notSupport, reason, {});
}

// ---- Teardown -----------------------------------------------------------------------------------------------------

void ControlDeviceViewController::tearDownSecondPart() {
    if (!pageViews_)
        return;
    if (pageViews_->quickUnlockModel)
        pageViews_->quickUnlockModel->destroy();
    if (pageViews_->biometrics)
        pageViews_->biometrics->cancel(deviceKey());
    pageViews_->countDown.stop();
}
