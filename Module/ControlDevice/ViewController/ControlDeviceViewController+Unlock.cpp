/*
 * Connects the remote unlock flow to the page: the flow decides what happens, and an adapter here
 * carries out its requests on the page's views, session and sheets. A second adapter translates
 * its biometric requests for the shared checker. The flow, its host and the quick unlock model are
 * created on first use and kept with the page's other views. Answers travel back through
 * callbacks: clicks on the guide and the bar find the page through weak pointers, while the
 * password sheet reports a single ending.
 */
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/ControllerRoom/ProbingViewModel.h"
#include "Common/Log/Log.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/Alerts.h"
#include "Common/UI/ToastLevel.h"
#include "Module/ControlDevice/View/ControlDeviceWindowBinding.h"
#include "Module/ControlDevice/View/Unlock/UnlockPasswordInputView.h"
#include "Module/ControlDevice/ViewController/ControlDevicePageViews.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/ViewModel/BiometricAuthManager.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/ControlDevice/ViewModel/QuickUnlockViewModel.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/ControlEvent/ControlEventManager.h"
#include "Resources/AssetImage.h"
#include "Resources/LocalizedTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace {

constexpr double kUnlockToastSeconds = 3;
constexpr double kToastOffset = 80;

// Where an alert keeps its accessory view: under the texts, at their left edge, above the buttons. The box lays the
// buttons out last; they move down a row. Aligned, the view's fixed width does not cap the texts' column, which
// would hand the rest of the alert's width to the icon's column and push the texts away from the icon.
void addAccessoryView(QMessageBox& box, QWidget* view) {
    // QMessageBox arranges its parts in a grid; index stays -1 when the grid or the button box is
    // not found there.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* buttons = box.findChild<QDialogButtonBox*>();
    const int index = grid && buttons ? grid->indexOf(buttons) : -1;
    // With no button row to move down, the view goes into a new last row of the grid.
    if (index < 0) {
        if (grid)
            grid->addWidget(view, grid->rowCount(), grid->columnCount() - 1, Qt::AlignLeft);
        return;
    }
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    // The position is read before removal, while the index still refers to the buttons. Buttons at
    // row 2 end up at row 3 and the view takes row 2; their column and spans stay the same.
    // removeWidget takes them out of the layout without deleting them.
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    grid->removeWidget(buttons);
    grid->addWidget(view, row, grid->columnCount() - 1, Qt::AlignLeft);
    grid->addWidget(buttons, row + 1, column, rowSpan, columnSpan);
}

// The program's shared biometric checker as the unlock flow asks it.
class SharedBiometrics final : public UnlockBiometrics {
public:
    // The switch has no default label, so a compiler can warn when an availability case is added
    // and not handled here.
    Support canUseBiometricAuthentication() override {
        switch (BiometricAuthManager::shared().canUseBiometricAuthentication()) {
        case BiometricAvailability::available:
            return Support::available;
        case BiometricAvailability::systemCancel:
            return Support::systemCancel;
        case BiometricAvailability::cooldown:
            return Support::cooldown;
        case BiometricAvailability::notSet:
            return Support::notSet;
        case BiometricAvailability::denied:
            return Support::denied;
        case BiometricAvailability::unsupported:
            break;
        }
        return Support::unsupported;
    }
    void requestAuthenticateWithBiometrics(const std::string& clientID, Scene scene, Completion completion) override {
        BiometricAuthManager::shared().requestAuthenticateWithBiometrics(clientID, sceneType(scene),
                                                                         answer(std::move(completion)));
    }
    // The reason is the manager's own.
    void requestDeviceOwnerAuthentication(const std::string& clientID, const std::string&,
                                          Completion completion) override {
        BiometricAuthManager::shared().requestAuthenticateWithPassCode(clientID, answer(std::move(completion)));
    }
    void cancel(const std::string& clientID) override { BiometricAuthManager::shared().invalidateVerifying(clientID); }

private:
    // The manager takes the scene as a number: 0 for unlocking the controlled device, 1 for
    // closing unlock and 2 for opening it.
    static int sceneType(Scene scene) {
        switch (scene) {
        case Scene::unlockControlled:
            return 0;
        case Scene::closeUnlock:
            return 1;
        case Scene::openUnlock:
            break;
        }
        return 2;
    }
    // Both error lists name the same cases in the same order.
    static BiometricAuthManager::Completion answer(Completion completion) {
        return [completion = std::move(completion)](bool success, std::optional<BiometricError> error) {
            // Errors are carried over by number, so adding or moving a case in just one of the
            // lists would turn errors into different ones without a compile error. An absent error
            // stays absent.
            completion(success, error ? std::optional<Error>(Error(static_cast<int>(*error))) : std::nullopt);
        };
    }
};

// The unlock flow's view of the page: its views, the session's lock state and the sheets on its window.
class PageUnlockHost final : public RemoteUnlockFlow::Host {
public:
    explicit PageUnlockHost(ControlDeviceViewController& page) : page_(page) {}

    std::optional<std::string> deviceId() const override {
        if (!page_.windowController())
            return std::nullopt;
        return page_.deviceKey();
    }
    // Has three answers: locked, not locked, or empty when there is no session or it holds no lock
    // state. Folding empty into not locked would hide that the state is unknown.
    std::optional<bool> remoteLocked() const override {
        auto* manager = session();
        const auto& state = manager ? manager->controlStreamerModel().controlledScreenLockState : std::nullopt;
        return state ? std::optional<bool>(state->is_locked()) : std::nullopt;
    }
    std::optional<bool> probeReady() const override {
        auto* manager = session();
        auto room = manager ? manager->roomManager() : nullptr;
        return room ? std::optional<bool>(room->probingViewModel().isReady()) : std::nullopt;
    }
    void setFirstAutoLock(bool first) override {
        if (auto* manager = session())
            manager->controlStreamerModel().isFirstAutoLock = first;
    }
    bool isKeyWindow() const override {
        return page_.isViewLoaded() && QApplication::activeWindow() == page_.view()->window();
    }
    // The guide is built on the first request and then reused. With unhide false it is raised and
    // laid out, but no call is made to show it. Its callbacks look the page up weakly, because the
    // guide belongs to the page's view.
    void showGuide(bool unhide) override {
        auto& guide = views().unlockGuideView;
        if (!guide) {
            guide = new UnlockGuideView(page_.view());
            std::weak_ptr<Ruvane::ViewController> weak = page_.weak_from_this();
            guide->openBlock = [weak] {
                if (auto page = std::dynamic_pointer_cast<ControlDeviceViewController>(weak.lock()))
                    page->unlockFlow().openUnlockFromGuide();
            };
            guide->closeBlock = [weak] {
                if (auto page = std::dynamic_pointer_cast<ControlDeviceViewController>(weak.lock()))
                    page->unlockFlow().guideClosed();
            };
        }
        if (unhide)
            guide->show();
        guide->raise();
        relayout();
    }
    // addBarIfNeeded comes first, so the bar exists for the calls that follow without a null
    // check.
    void showBar(bool unhide) override {
        addBarIfNeeded();
        if (unhide)
            views().unlockBarView->show();
        views().unlockBarView->raise();
        relayout();
    }
    // Creates the bar without showing it: a child added to a parent that is already visible stays
    // hidden until it is shown, which is left to showBar and setBarHidden.
    void addBarIfNeeded() override {
        auto& bar = views().unlockBarView;
        if (bar)
            return;
        bar = new UnlockProgressBar(page_.view());
        std::weak_ptr<Ruvane::ViewController> weak = page_.weak_from_this();
        bar->clickBlock = [weak] {
            if (auto page = std::dynamic_pointer_cast<ControlDeviceViewController>(weak.lock()))
                page->unlockFlow().barClicked();
        };
        relayout();
    }
    void hideGuide() override {
        if (views().unlockGuideView)
            views().unlockGuideView->hide();
    }
    void setBarHidden(bool hidden) override {
        if (views().unlockBarView)
            views().unlockBarView->setHidden(hidden);
        relayout();
    }
    // The bar is centred by its size hint, which can differ between modes, so the layout runs
    // again after the switch.
    void setBarMode(RemoteUnlockFlow::BarMode mode) override {
        if (views().unlockBarView)
            views().unlockBarView->setMode(mode == RemoteUnlockFlow::BarMode::password);
        relayout();
    }
    // Shows the sheet and returns a function that closes it, or an empty function when the page is
    // not inside a window. The ended callback runs at most once, for whichever comes first: a
    // button, the dialog finishing or the returned closer.
    std::function<void()> showPasswordSheet(const std::string& title, const std::string& message,
                                            RemoteUnlockFlow::SheetEnded ended) override {
        QWidget* window = page_.isViewLoaded() ? page_.view()->window() : nullptr;
        if (!window || window == page_.view())
            return {};
        auto done = std::make_shared<RemoteUnlockFlow::SheetEnded>(std::move(ended));
        // The button handler is passed in before the input view exists, so it gets a shared slot
        // that is filled once the box is made. The QPointer in it turns null if the view is
        // deleted.
        auto field = std::make_shared<QPointer<UnlockPasswordInputView>>();
        // A sheet on the control window, as every alert of the program.
        auto* box =
            ::showAlert(window, QString::fromStdString(title), QString::fromStdString(message),
                        assetImage("control_icon_warning_lock"),
                        {QString::fromStdString(LocalizedTable::text("Alert.yes")),
                         QString::fromStdString(LocalizedTable::text("Alert.no"))},
                        [done, field](int index) {
                            // Taking the callback out before calling it leaves null for the other
                            // endings, even if the callback itself closes the sheet.
                            auto call = std::exchange(*done, nullptr);
                            if (!call)
                                return;
                            // The typed password goes straight to the flow; nothing of it is logged.
                            if (index == 0 && *field)
                                call(RemoteUnlockFlow::SheetEnd::firstButton, (*field)->password().toStdString());
                            else
                                call(RemoteUnlockFlow::SheetEnd::secondButton, {});
                        });
        *field = new UnlockPasswordInputView();
        addAccessoryView(*box, *field);
        // Covers a dialog closed without a button, with Escape for instance, and counts it as the
        // second button. If the callback has already been taken, this does nothing.
        QObject::connect(box, &QDialog::finished, box, [done] {
            if (auto call = std::exchange(*done, nullptr))
                call(RemoteUnlockFlow::SheetEnd::secondButton, {});
        });
        QPointer<QMessageBox> weakBox(box);
        // The closed ending is reported before the box closes. The other way round, close would
        // emit finished first and the flow would be told that the second button ended the sheet.
        // The box may already be gone, hence the QPointer.
        return [weakBox, done] {
            if (auto call = std::exchange(*done, nullptr))
                call(RemoteUnlockFlow::SheetEnd::closed, {});
            if (weakBox)
                weakBox->close();
        };
    }
    // Returns false, without calling completion, when there is no window to carry the alert; a
    // page view that is its own window counts as that case. On true, completion has been handed to
    // the alert.
    bool showAlert(const std::string& message, const std::string& informative, const std::vector<std::string>& buttons,
                   std::function<void(int)> completion) override {
        QWidget* window = page_.isViewLoaded() ? page_.view()->window() : nullptr;
        if (!window || window == page_.view())
            return false;
        QStringList titles;
        for (const auto& title : buttons)
            titles << QString::fromStdString(title);
        (void)::showAlert(window, QString::fromStdString(message), QString::fromStdString(informative),
                          assetImage("icon_alert_warning"), titles, std::move(completion));
        return true;
    }
    void toast(const std::string& text) override {
        if (page_.isViewLoaded())
            page_.myToast().showToast(QString::fromStdString(text), std::nullopt, page_.view(), true,
                                      ToastLevel::noIcon, kUnlockToastSeconds, kToastOffset, true);
    }
    // This platform has no biometric settings page; the check never reports a missing finger here.
    void openBiometricSettings() override { Log::info("解锁需求：no biometric settings on this platform"); }

private:
    // Looked up on each request, so the host holds no session of its own; null without a
    // controller or a manager. The raw pointer does not keep the manager alive and is meant for
    // use within the call.
    [[nodiscard]] ConnectManager* session() const {
        auto* controller = page_.windowController();
        return controller ? controller->connectManager().get() : nullptr;
    }
    [[nodiscard]] ControlDevicePageViews& views() const { return page_.secondPartViews(); }
    void relayout() const { page_.relayoutSecondPartViews(); }

    // Not owned: the host is kept among the page's own views, so a strong pointer here would be a
    // cycle.
    ControlDeviceViewController& page_;
};

} // namespace

// Made once and kept. The binding and the event manager are read from the window controller at
// that moment, so the first call belongs after the controller is attached; later calls do not
// refill them.
std::shared_ptr<QuickUnlockViewModel> ControlDeviceViewController::quickUnlockModel() {
    auto& views = secondPartViews();
    if (!views.quickUnlockModel) {
        auto* controller = windowController();
        std::shared_ptr<ControlDeviceWindowing> binding = controller ? controller->binding() : nullptr;
        views.quickUnlockModel = QuickUnlockViewModel::make(binding);
        if (controller)
            views.quickUnlockModel->controlEventManager = controller->controlEventManagerRef();
        // The page holds the model through its views, so the block must not hold the page in
        // return.
        std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
        views.quickUnlockModel->showUnlockViewBlock = [weak] {
            if (auto page = std::dynamic_pointer_cast<ControlDeviceViewController>(weak.lock()))
                page->unlockFlow().showBarAgain();
        };
    }
    return views.quickUnlockModel;
}

// Builds the flow on first use in order of dependency: it is given a reference to the host, which
// therefore has to exist first and stay in place as long as the flow uses it. A biometric checker
// that is already set is kept, so the shared one is just the default.
RemoteUnlockFlow& ControlDeviceViewController::unlockFlow() {
    auto& views = secondPartViews();
    if (!views.unlockFlow) {
        if (!views.biometrics)
            views.biometrics = std::make_shared<SharedBiometrics>();
        views.unlockHost = std::make_unique<PageUnlockHost>(*this);
        views.unlockFlow = std::make_shared<RemoteUnlockFlow>(*views.unlockHost, quickUnlockModel(), views.biometrics);
    }
    return *views.unlockFlow;
}

// Looks without creating: null until the views are installed and the flow has asked for the bar.
QWidget* ControlDeviceViewController::unlockBarView() const {
    return pageViews_ ? pageViews_->unlockBarView.data() : nullptr;
}

QWidget* ControlDeviceViewController::unlockGuideView() const {
    return pageViews_ ? pageViews_->unlockGuideView.data() : nullptr;
}

void ControlDeviceViewController::autoUnlockDevice() {
    unlockFlow().autoUnlockDevice();
}

void ControlDeviceViewController::showUnlockGuideOrBar() {
    unlockFlow().showUnlockGuideOrBar();
}

// Like the two calls above, this creates the flow when there is none yet.
void ControlDeviceViewController::closeUnlockViews() {
    unlockFlow().closeUnlockViews();
}
