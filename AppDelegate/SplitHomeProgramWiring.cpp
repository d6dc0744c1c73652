/*
 * Supplies the window factories and the device list the delegate is built with, then ties
 * program-wide objects such as the push actions, the message centre registry, deep links and the
 * version sheet to the finished delegate. installServices runs first, because main moves the
 * filled services into the delegate's constructor; connect needs the delegate itself. The
 * callbacks that need the delegate hold it weakly and lock it on each call, so these long-lived
 * objects neither keep it alive nor reach it after its end. What needs the home page goes through
 * rootHome and is dropped when no home is there.
 */
#include "AppDelegate/SplitHomeProgramWiring.h"

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/FirstWindowResources.h"
#include "Common/Storage/LocalConnectionState.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/VersionUpdateMessageManager.h"
#include "Common/Tools/WakeOnLanManager.h"
#include "Common/UI/QtWindowController.h"
#include "Module/Home/ViewController/VersionUpdateMessageViewController.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "Module/Login/SignInRootPage.h"
#include "Module/MessageCenter/ViewController/DeepLinkHandler.h"
#include "Module/MessageCenter/ViewController/MessageCenterService.h"
#include "Module/MessageCenter/Windows/MessageCenterWindowController.h"
#include "Module/Room/HomePushActions.h"
#include "Module/SpiltHome/View/SplitHomeUserView.h"
#include "Module/SpiltHome/ViewController/SpiltHomeSheetAnimator.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Module/SpiltHome/Window/SplitHomeShellWindowController.h"
#include "Module/SpiltHome/Window/SplitHomeWindowController.h"
#include "Module/UIStyleSheet/StartWindowController.h"
#include "Platform/NotificationCenter.h"
#include "Platform/PowerEvents.h"
#include "Platform/Workspace.h"
#include "Ruvane/MacNavigationController.h"

namespace {

// One entry for each control window, in the delegate's order; a null window or one without a
// connect manager gives nullopt rather than being left out. Three windows of which the second has
// no manager give "a", nullopt, "b". With the delegate gone the list is empty.
std::vector<std::optional<std::string>> controlWindowDeviceIds(const std::weak_ptr<AppDelegate>& owner) {
    std::vector<std::optional<std::string>> ids;
    if (auto delegate = owner.lock())
        for (const auto& window : delegate->controlWindowController)
            ids.push_back(window && window->hasConnectManager() ? window->deviceId() : std::nullopt);
    return ids;
}

// Null when there is no root window and also when the root is another kind, such as the start
// window's QtWindowController, so callers must test the result before use.
SplitHomeShellWindowController* rootHome(AppDelegate& delegate) {
    return dynamic_cast<SplitHomeShellWindowController*>(delegate.windowController.get());
}

} // namespace

void SplitHomeProgramWiring::installServices(AppDelegateServices& services) {
    services.makeHomeWindowController = []() -> std::shared_ptr<ShellWindowController> {
        return std::make_shared<SplitHomeShellWindowController>(new SplitHomeWindowController());
    };
    // Without a signed-in user: the sign-in page of the product line as the root of the start window's stack.
    services.makeStartWindowController = [](ProductLineType line) -> std::shared_ptr<ShellWindowController> {
        auto stack = std::make_shared<Ruvane::MacNavigationController>(makeSignInRootPage(line));
        // The true makes the wrapper the owner: its destructor schedules the deletion of the
        // StartWindowController created here, which nothing else in this function keeps.
        return std::make_shared<QtWindowController>(new StartWindowController(stack), true);
    };
    services.prepareHomeWindow = &FirstWindowResources::prepareHomeWindow;
    services.prepareStartWindow = &FirstWindowResources::prepareStartWindow;
    services.boundDevices = [] {
        std::vector<std::pair<std::string, std::string>> devices;
        // Before a device list exists the result is empty, and null entries in the list are
        // skipped; the pairs are device id first, alias second.
        if (const auto& list = SpiltHomeDeviceData::shared().getDeviceListData)
            for (const auto& device : list->bindedDevices)
                if (device)
                    devices.emplace_back(device->deviceID, device->alias);
        return devices;
    };
}

void SplitHomeProgramWiring::connect(const std::shared_ptr<AppDelegate>& delegate) {
    const std::weak_ptr<AppDelegate> owner = delegate;

    auto& push = HomePushActions::shared();
    push.uploadLogFiles = [owner](const TriggerUploadLogRespon& request) {
        if (auto app = owner.lock())
            app->uploadLogFiles(request);
    };
    push.hasSessionForDevice = [owner](const std::string& deviceId) {
        // An id of nullopt compares unequal to every string, even an empty one, so a window
        // without a connect manager never counts as a session.
        for (const auto& id : controlWindowDeviceIds(owner))
            if (id == deviceId)
                return true;
        return false;
    };
    push.finishSilentUpgrade = [owner](const std::string& deviceId, std::optional<int64_t> result) {
        auto app = owner.lock();
        if (!app)
            return;
        for (const auto& window : app->controlWindowController) {
            // The connect manager is checked before the device id is read, in the same order as in
            // controlWindowDeviceIds. The first matching window alone receives the result, nullopt
            // included; without a match the result is dropped.
            if (window && window->hasConnectManager() && window->deviceId() == deviceId) {
                window->finishSilentUpgrade(result);
                return;
            }
        }
    };
    push.sendMagicPacketToBroadcast = [](const std::string& ipAddress, const std::string& subnetMask,
                                         const std::string& mac) {
        WakeOnLanManager::shared().sendMagicPacketToBroadcast(ipAddress, subnetMask, mac);
    };
    MessageCenterService::connectHomePush();
    auto& messageCenters = MessageCenterWindowController::programRegistry();
    messageCenters.append = [owner](MessageCenterWindowController* controller) {
        // Here the wrapper does not own the controller: clearing the list in removeAll drops the
        // wrappers and leaves the message centre controllers themselves undeleted.
        if (auto app = owner.lock())
            app->messageCenterWindowController.push_back(std::make_shared<QtWindowController>(controller, false));
    };
    messageCenters.removeAll = [owner] {
        if (auto app = owner.lock())
            app->messageCenterWindowController.clear();
    };
    DeepLinkActions links;
    links.openURL = [owner](const std::string& url) {
        auto app = owner.lock();
        // Covers both a delegate that is gone and a delegate without a workspace; in either case
        // the link is not opened.
        if (auto workspace = app ? app->workspace() : nullptr)
            workspace->openURL(url);
    };
    links.openFeedback = [owner](const Quillet::FeedbackPath& path) {
        auto app = owner.lock();
        auto* root = app ? rootHome(*app) : nullptr;
        if (!root || !root->home())
            return;
        // The home window is made key before the feedback page opens in it, so the page appears in
        // front of the user. A home without a window still gets the request.
        if (auto* window = root->window())
            window->makeKeyAndOrderFront();
        root->home()->contentVC()->openFeedback(path);
    };
    DeepLinkHandler::setActions(std::move(links));
    LocalConnectionState::setControlWindowDeviceIds([owner] { return controlWindowDeviceIds(owner); });
    LocalConnectionState::setControlWindowCloser([owner](const std::string& deviceId) {
        auto app = owner.lock();
        // With the delegate gone the answer is false, as nothing was closed.
        return app && app->closeControlWindow(deviceId);
    });

    SpiltHomeDeviceData::shared().onCurrentDeviceInfo = [owner](const DeviceModel& device) {
        if (auto app = owner.lock())
            app->currentDeviceInfo = device;
    };

    auto& versions = VersionUpdateMessageManager::shared();
    // Needs no delegate: the request depends on the source version alone, and the map step hands
    // on the reply's data without its envelope.
    versions.setPopInfosFetch([](const std::optional<std::string>& sourceVersion) {
        return makeAPIRequest<DataResponse<VersionUpdateMessage>>(API::popInfos(sourceVersion))
            .map([](const DataResponse<VersionUpdateMessage>& reply) { return reply.data; });
    });
    VersionUpdateMessageManager::Presenter presenter;
    // True when the root is the home shell and holds a home; the start window as root gives false.
    // Whether the window has the focus plays no part.
    presenter.homePageInFront = [owner] {
        auto app = owner.lock();
        return app && rootHome(*app) && rootHome(*app)->home();
    };
    presenter.present = [owner](const VersionUpdateMessageManager::PopUpInfos& infos) {
        auto app = owner.lock();
        // The root is looked up again rather than taken over from homePageInFront, since it can be
        // replaced between the two calls.
        auto* root = app ? rootHome(*app) : nullptr;
        if (!root || !root->home())
            return;
        auto home = root->home()->contentVC();
        auto sheet = std::make_shared<VersionUpdateMessageViewController>();
        // The cast shares ownership with home and yields null if the content controller does not
        // implement SpiltHomeBaseDelegate. Delegate and infos are both set before present, so the
        // sheet is filled when it is shown.
        sheet->setSpiltHomeBaseVCDelegate(std::dynamic_pointer_cast<SpiltHomeBaseDelegate>(home));
        sheet->alertView().setInfos(infos);
        home->present(sheet,
                      std::make_shared<SpiltHomeSheetAnimator>(VersionUpdateMessageViewController::kSize,
                                                               VersionUpdateMessageViewController::kMinimumHeight));
    };
    versions.setPresenter(std::move(presenter));

    // The sign-out builds the sign-in window itself, once its windows have closed.
    SplitHomeUserView::setSignOut([owner] {
        auto app = owner.lock();
        // The home's own connection closes first, then the login manager stops the rest, and
        // logout comes last. Only the first step depends on a home window; the login manager's
        // steps run even when the root is another window or the delegate is gone.
        if (auto* root = app ? rootHome(*app) : nullptr)
            root->closeHomeConnection();
        auto& login = LoginManager::shared();
        login.stopAllConnections();
        login.logout();
    });

    // The shared power events must be set before connect runs, as main does; with none set, sleep
    // and wake are not forwarded, and nothing here tries again later.
    if (auto power = PowerEvents::shared())
        PowerEvents::forwardToWorkspaceCenter(*power, NotificationCenter::workspaceCenter());
}
