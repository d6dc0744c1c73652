#include "Common/Common/ProgramContext.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/Environment.h"
#include "Common/UI/Alerts.h"
#include "Module/ControlDevice/Model/NegotiateInfo.h"
#include "Module/ControlDevice/ViewController/ControlDevicePageViews.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/ControlDevice/ViewModel/QuickUnlockViewModel.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Platform/Workspace.h"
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

// ---- Silent-upgrade overlay ---------------------------------------------------------------------------------------

QWidget* ControlDeviceViewController::silentUpgradeLoading() const {
    return pageViews_ ? pageViews_->silentUpgradeLoading.data() : nullptr;
}

void ControlDeviceViewController::showSilentUpgradeLoading(bool show) {
    auto& overlay = secondPartViews().silentUpgradeLoading;
    if (show) {
        Log::info(overlay ? "静默更新-在vc上-显示loading-有loading" : "静默更新-在vc上-显示loading-没loading");
        if (overlay) {
            Log::info("静默更新-在vc上-添加loading-loading已经有父视图");
        } else if (isViewLoaded()) {
            overlay = new SilentUpgradeLoading(view());
            overlay->hide();
            insertBelowFloatingBall(overlay);
            updateSilentUpgradeLoadingLayout(isInFullScreen);
            Log::info("静默更新-在vc上-添加loading-可以加入到父视图");
        }
        if (!overlay)
            return;
        // It stays where it was added, below the floating ball, whose menu must be reachable meanwhile.
        overlay->show();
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

void ControlDeviceViewController::updateSilentUpgradeLoadingResult(SilentUpgradeFinishResult result) {
    auto& overlay = secondPartViews().silentUpgradeLoading;
    if (!overlay) {
        Log::info("静默更新-在vc上-更新结果-没loading-" + std::to_string(int(result)));
        return;
    }
    Log::info("静默更新-在vc上-更新结果-有loading-" + std::to_string(int(result)));
    overlay->silentUpgradeResult = result;
    overlay->setTipText(LocalizedTable::text(SilentUpgrade::resultTextKey(result)));
}

std::optional<std::string> ControlDeviceViewController::getSilentUpgradeLoadingResultText() const {
    const auto* overlay = pageViews_ ? pageViews_->silentUpgradeLoading.data() : nullptr;
    if (!overlay) {
        Log::info("静默更新-在vc上-获取结果文案-没loading-");
        return std::nullopt;
    }
    const std::string text = LocalizedTable::text(SilentUpgrade::resultTextKey(overlay->silentUpgradeResult));
    Log::info("静默更新-在vc上-获取结果文案-有loading-" + text);
    return text;
}

void ControlDeviceViewController::updateSilentUpgradeLoadingLayout(bool isFullScreen) {
    auto* overlay = silentUpgradeLoading();
    if (!overlay || !isViewLoaded())
        return;
    const int top = isFullScreen ? 0 : int(kTitleBarHeight);
    overlay->setGeometry(0, top, view()->width(), std::max(0, view()->height() - top));
}

// ---- Restart toast and the upgrade question ----------------------------------------------------------------------

namespace {

// The page's toast as the upgrade drives it; the toast may already be gone.
class TopToastAdapter final : public TriggerUpgradeTopToast {
public:
    explicit TopToastAdapter(TriggerUpgradeTopToastView* view) : view_(view) {}
    void setTitle(const std::string& title) override {
        if (view_)
            view_->setTitle(QString::fromStdString(title));
    }
    void removeFromSuperview() override {
        if (view_)
            view_->removeFromSuperview();
    }

private:
    QPointer<TriggerUpgradeTopToastView> view_;
};

} // namespace

std::shared_ptr<TriggerUpgradeTopToast>
ControlDeviceViewController::addTriggerUpgradeTopToast(std::function<void()> laterUpgradeBlock,
                                                       std::function<void()> closeBlock) {
    if (!isViewLoaded())
        return nullptr;
    auto* toast = new TriggerUpgradeTopToastView(std::move(laterUpgradeBlock), std::move(closeBlock));
    secondPartViews().topToast = toast;
    addOnTop(toast);
    layoutSecondPartViews();
    return std::make_shared<TopToastAdapter>(toast);
}

void ControlDeviceViewController::showTriggerUpgradeAlert(const std::string& title, const std::string& message,
                                                          const std::string& confirm, const std::string& cancel,
                                                          std::function<void(bool)> chosen) {
    QWidget* window = isViewLoaded() ? view()->window() : nullptr;
    if (!window || window == view())
        return;
    (void)showAlert(window, QString::fromStdString(title), QString::fromStdString(message),
                    assetImage("icon_alert_warning"), {QString::fromStdString(confirm), QString::fromStdString(cancel)},
                    [chosen = std::move(chosen)](int index) {
                        if (chosen)
                            chosen(index == 0);
                    });
}

// ---- Negotiation warnings -----------------------------------------------------------------------------------------

void ControlDeviceViewController::showControlledUpgradePrompt(int source) {
    Log::info("升级提示-来源 " + std::to_string(source));
    auto* controller = windowController();
    if (controller && controller->connectManager())
        controller->connectManager()->controlStreamerModel().showPopUpWhenControlledVersionIsLow(source);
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
                if (auto context = ProgramContext::current(); context && context->workspace())
                    context->workspace()->openURL(address);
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
    // The window controller drops the device's pending biometric check itself, for every close.
    if (pageViews_ && pageViews_->quickUnlockModel)
        pageViews_->quickUnlockModel->destroy();
    cancelFloatingBallMenuTracking();
}
