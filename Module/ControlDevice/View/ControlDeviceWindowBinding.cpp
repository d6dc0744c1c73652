#include "Module/ControlDevice/View/ControlDeviceWindowBinding.h"

#include "Common/Tools/MyToast.h"
#include "Common/UI/Alerts.h"
#include "Common/UI/BaseViewController.h"
#include "Module/ControlDevice/View/ControlPageOperations.h"
#include "Resources/AssetImage.h"
#include "Resources/LocalizedTable.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

ControlDeviceWindowBinding::ControlDeviceWindowBinding(Parts parts)
    : window_(parts.window), page_(parts.page), isControlPage_(parts.isControlPage), container_(parts.renderContainer),
      streamerContainer_(parts.renderContainer), inputManager_(parts.inputManager), roomKind_(parts.roomKind) {}

ControlDeviceWindowing::ContentPage ControlDeviceWindowBinding::contentPage() const {
    if (!page_)
        return ContentPage::none;
    return isControlPage_ ? ContentPage::controlPage : ContentPage::page;
}

void ControlDeviceWindowBinding::showLoading(const std::string& text, double offset) {
    if (!page_)
        return;
    page_->showLoading(QString::fromStdString(text), offset);
    // A session that keeps failing to connect shows its loading for a long while: the window must still close.
    if (auto* page = pageOperations())
        page->raiseTitleBar();
}

void ControlDeviceWindowBinding::hideLoading() {
    if (page_)
        page_->hideLoading();
}

void ControlDeviceWindowBinding::updateLoadingText(const std::string& text) {
    if (page_)
        page_->updateLoadingText(QString::fromStdString(text));
}

void ControlDeviceWindowBinding::showToast(const std::string& text, ToastLevel level, double duration, double offset) {
    if (!page_)
        return;
    ::ToastLevel icon = ::ToastLevel::noIcon;
    switch (level) {
    case ToastLevel::noIcon:
        break;
    case ToastLevel::warning:
        icon = ::ToastLevel::haveIconWithWarn;
        break;
    case ToastLevel::error:
        icon = ::ToastLevel::haveIconWithError;
        break;
    case ToastLevel::correct:
        icon = ::ToastLevel::haveIconWithCorrect;
        break;
    }
    page_->myToast().showToast(QString::fromStdString(text), std::nullopt, page_->view(), true, icon, duration, offset,
                               true);
}

void ControlDeviceWindowBinding::close() {
    if (window_)
        window_->close();
}

StreamerViewContainer* ControlDeviceWindowBinding::renderContainer() {
    return container_ ? &streamerContainer_ : nullptr;
}

std::optional<ControlDeviceWindowing::Size> ControlDeviceWindowBinding::renderContainerSize() const {
    if (!container_)
        return std::nullopt;
    return Size{double(container_->width()), double(container_->height())};
}

namespace {

// The render view is the container's first subview.
QWidget* firstSubview(QWidget* container) {
    if (!container)
        return nullptr;
    for (QObject* child : container->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child))
            return widget;
    }
    return nullptr;
}

} // namespace

std::optional<ControlDeviceWindowing::Size> ControlDeviceWindowBinding::renderViewSize() const {
    const QWidget* view = firstSubview(container_);
    if (!view)
        return std::nullopt;
    return Size{double(view->width()), double(view->height())};
}

void ControlDeviceWindowBinding::fitRenderView() {
    QWidget* view = firstSubview(container_);
    if (!view)
        return;
    view->setGeometry(container_->rect());
    view->update();
}

std::optional<ConnectResolution::Screen> ControlDeviceWindowBinding::facts(const QScreen* screen) {
    if (!screen)
        return std::nullopt;
    ConnectResolution::Screen facts;
    facts.facts.frame = {double(screen->geometry().width()), double(screen->geometry().height())};
    // The menu bar lives inside the windows here: the screen keeps no room for one.
    facts.facts.menuBarVisible = false;
    facts.backingScaleFactor = screen->devicePixelRatio();
    facts.maximumFramesPerSecond = screen->refreshRate();
    return facts;
}

std::optional<ConnectResolution::Screen> ControlDeviceWindowBinding::screen() const {
    if (!window_)
        return std::nullopt;
    return facts(window_->screen());
}

int ControlDeviceWindowBinding::localScreenCount() const {
    return int(QGuiApplication::screens().size());
}

void ControlDeviceWindowBinding::nudgePointer() {
    if (window_ && window_->isVisible())
        QCursor::setPos(window_->screen(), QCursor::pos(window_->screen()) + QPoint(1, 1));
}

void ControlDeviceWindowBinding::showTitleBar() {
    if (auto* page = pageOperations())
        page->showTitleBar();
}

void ControlDeviceWindowBinding::bindStatistics(const ControlStateInfoModel& model, bool showNetDetail) {
    if (auto* page = pageOperations())
        page->bindStatistics(model, showNetDetail);
}

std::optional<ControlDeviceWindowing::Size> ControlDeviceWindowBinding::inputViewSize() const {
    auto* page = pageOperations();
    const auto size = page ? page->inputViewSize() : std::nullopt;
    if (!size)
        return std::nullopt;
    return Size{size->first, size->second};
}

void ControlDeviceWindowBinding::resetKeyboard() {
    if (auto* page = pageOperations())
        page->resetKeyboard();
}

LocalMouse* ControlDeviceWindowBinding::localMouse() {
    auto* page = pageOperations();
    return page ? &page->localMouse() : nullptr;
}

bool ControlDeviceWindowBinding::pointerOverInputView() const {
    auto* page = pageOperations();
    return page && page->pointerOverInputView();
}

void ControlDeviceWindowBinding::setInputViewCursor(const LocalCursor& cursor) {
    if (auto* page = pageOperations())
        page->setInputViewCursor(cursor);
}

void ControlDeviceWindowBinding::setLocalMouseResolutionSize(Size size) {
    if (auto* page = pageOperations())
        page->setLocalMouseResolutionSize(size.width, size.height);
}

void ControlDeviceWindowBinding::receiveHaptic(std::int64_t index, std::int64_t leftMotor, std::int64_t rightMotor) {
    if (auto* page = pageOperations())
        page->receiveHaptic(index, leftMotor, rightMotor);
}

void ControlDeviceWindowBinding::showCriticalAlert(const std::string& text) {
    if (!window_)
        return;
    // The user must see that the remote screen shows again before going on with any window of the program.
    if (QMessageBox* box =
            showProgramAlert(window_, QString::fromStdString(text), QString(), std::nullopt,
                             {QString::fromStdString(LocalizedTable::text("Control.OK"))}, nullptr, [](int) {}))
        box->setIcon(QMessageBox::Critical);
}

ControlPageOperations* ControlDeviceWindowBinding::pageOperations() const {
    return isControlPage_ ? dynamic_cast<ControlPageOperations*>(page_.data()) : nullptr;
}

void ControlDeviceWindowBinding::configTitleBarTabs(std::int32_t selectedId,
                                                    const std::vector<std::shared_ptr<ScreenSourceModel>>& screens) {
    if (auto* page = pageOperations())
        page->configTitleBarTabs(selectedId, screens);
}

void ControlDeviceWindowBinding::refreshScreenTabs() {
    if (auto* page = pageOperations())
        page->removeMockScreenTab();
}

void ControlDeviceWindowBinding::updateTitleBarTabs() {
    if (auto* page = pageOperations())
        page->collapsePlusButtonContainer();
}

std::pair<int, int> ControlDeviceWindowBinding::screenTabCounts() const {
    auto* page = pageOperations();
    return page ? page->screenTabCounts() : std::pair{0, 0};
}

void ControlDeviceWindowBinding::autoUnlockDevice() {
    if (auto* page = pageOperations())
        page->autoUnlockDevice();
}

void ControlDeviceWindowBinding::showUnlockBarOrGuide() {
    if (auto* page = pageOperations())
        page->showUnlockGuideOrBar();
}

void ControlDeviceWindowBinding::updateUnlockBar() {
    if (auto* page = pageOperations())
        page->closeUnlockViews();
}

void ControlDeviceWindowBinding::showSilentUpgradeLoading(bool show) {
    if (auto* page = pageOperations())
        page->showSilentUpgradeLoading(show);
}

void ControlDeviceWindowBinding::updateSilentUpgradeLoadingText(const std::string& text) {
    if (auto* page = pageOperations())
        page->updateSilentUpgradeLoadingText(text);
}

void ControlDeviceWindowBinding::updateSilentUpgradeLoadingCountDownText(std::optional<int> seconds) {
    if (auto* page = pageOperations())
        page->updateSilentUpgradeLoadingCountDownText(seconds);
}

void ControlDeviceWindowBinding::updateSilentUpgradeLoadingResult(SilentUpgradeFinishResult result) {
    if (auto* page = pageOperations())
        page->updateSilentUpgradeLoadingResult(result);
}

std::optional<std::string> ControlDeviceWindowBinding::getSilentUpgradeLoadingResultText() const {
    auto* page = pageOperations();
    return page ? page->getSilentUpgradeLoadingResultText() : std::nullopt;
}

std::shared_ptr<TriggerUpgradeTopToast>
ControlDeviceWindowBinding::addTriggerUpgradeTopToast(std::function<void()> laterUpgradeBlock,
                                                      std::function<void()> closeBlock) {
    auto* page = pageOperations();
    return page ? page->addTriggerUpgradeTopToast(std::move(laterUpgradeBlock), std::move(closeBlock)) : nullptr;
}

void ControlDeviceWindowBinding::showTriggerUpgradeAlert(const std::string& title, const std::string& message,
                                                         const std::string& confirm, const std::string& cancel,
                                                         std::function<void(bool)> chosen) {
    if (auto* page = pageOperations())
        page->showTriggerUpgradeAlert(title, message, confirm, cancel, std::move(chosen));
}

bool ControlDeviceWindowBinding::isRecordTipButtonVisible() const {
    auto* page = pageOperations();
    return page && page->isRecordTipButtonVisible();
}

bool ControlDeviceWindowBinding::isRecordTipViewVisible() const {
    auto* page = pageOperations();
    return page && page->isRecordTipViewVisible();
}

void ControlDeviceWindowBinding::hideRecordTip() {
    if (auto* page = pageOperations())
        page->hideRecordTip();
}

void ControlDeviceWindowBinding::showRecordTip(const std::string& iconName, const std::string& sentence) {
    if (auto* page = pageOperations())
        page->showRecordTip(iconName, sentence);
}

std::function<void()> ControlDeviceWindowBinding::showWarningSheet(const std::string& message,
                                                                   const std::string& informative,
                                                                   const std::string& iconName,
                                                                   const std::string& firstButton,
                                                                   const std::string& secondButton, SheetEnded ended) {
    if (!window_)
        return {};
    // Ending the sheet early counts as its second button.
    auto done = std::make_shared<SheetEnded>(std::move(ended));
    QPointer<QMessageBox> box =
        showAlert(window_, QString::fromStdString(message), QString::fromStdString(informative),
                  assetImage(QString::fromStdString(iconName)),
                  {QString::fromStdString(firstButton), QString::fromStdString(secondButton)}, [done](int index) {
                      if (auto call = std::exchange(*done, nullptr))
                          call(index == 0);
                  });
    if (box)
        QObject::connect(box, &QDialog::finished, box, [done] {
            if (auto call = std::exchange(*done, nullptr))
                call(false);
        });
    return [box, done] {
        if (auto call = std::exchange(*done, nullptr))
            call(false);
        if (box)
            box->close();
    };
}

void ControlDeviceWindowBinding::gamePadConnectToAll() {
    if (auto* page = pageOperations())
        page->gamePadConnectToAll();
}

void ControlDeviceWindowBinding::disconnectAllGamePads() {
    if (auto* page = pageOperations())
        page->disconnectAllGamePads();
}

void ControlDeviceWindowBinding::updateWindowSizeIfNeed() {
    if (auto* page = pageOperations())
        page->updateWindowSizeIfNeed();
}

void ControlDeviceWindowBinding::updateScreenForMenu() {
    if (auto* page = pageOperations())
        page->updateScreenForMenu(true, std::nullopt);
}

void ControlDeviceWindowBinding::updateResolutionForMenu() {
    if (auto* page = pageOperations())
        page->updateResolutionForMenu(true, std::nullopt);
}

void ControlDeviceWindowBinding::updateFrameQualityForMenu(std::optional<int> quality) {
    if (auto* page = pageOperations())
        page->updateFrameQualityForMenu(quality);
}

void ControlDeviceWindowBinding::refreshOpenMenu() {
    if (auto* page = pageOperations())
        page->refreshOpenMenu();
}

void ControlDeviceWindowBinding::setScaleLowVersion(bool lowVersion) {
    if (auto* page = pageOperations())
        page->setScaleLowVersion(lowVersion);
}
