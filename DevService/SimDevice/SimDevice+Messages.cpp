/*
 * Answers what a peer sends to the simulated device. The clipboard and the file system get the
 * first look, the rest is chosen by message case, and remote calls go on to answerRpc. Requests
 * that alter the screens change screens_ under mutex_ and then call screensChanged(), which sends
 * the new list to connected peers that were already given one and publishes a picture. Locks are
 * kept in small scopes that end before a send or a call to a helper that locks again.
 */
#include "DevService/SimDevice/SimClipboard.h"
#include "DevService/SimDevice/SimDevice.h"
#include "DevService/SimDevice/SimFileSystem.h"
#include "Proto/PbCodec.h"
#include "Proto/VexoPb.h"
#include "Quarn/quarn.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace {

void setRect(vexo_pb::WinRect* rect, int32_t width, int32_t height) {
    rect->set_left(0);
    rect->set_top(0);
    rect->set_width(width);
    rect->set_height(height);
}

} // namespace

void SimDevice::handle(uint32_t peer, uint32_t, const VexoPb_Message& message) {
    // Whatever the clipboard claims stops here, and so does whatever the file system claims next;
    // the switch sees only the remainder.
    if (clipboard_->handle(peer, message))
        return;
    if (fileSystem_->handle(peer, 0, message))
        return;
    switch (message.which_case()) {
    case vexo_pb::Message::kSimpleAction:
        if (message.simple_action().action() == vexo_pb::SimpleAction::ACTION_TYPE_ECHO_REQUEST)
            answerEcho(peer, message);
        else if (message.simple_action().action() == vexo_pb::SimpleAction::ACTION_TYPE_AUTO_UNLOCK_SYSTEM)
            answerUnlock(peer, message.simple_action());
        // A control session joining a connection the file transfer opened missed the list the first echo
        // brought; asking for the system's facts gets it again.
        else if (message.simple_action().action() == vexo_pb::SimpleAction::ACTION_TYPE_ACQUIRE_SYSTEM_INFO)
            resendScreens(peer);
        break;
    case vexo_pb::Message::kRpcRequest:
        answerRpc(peer, message);
        break;
    case vexo_pb::Message::kLaunchApp: {
        std::lock_guard lock(mutex_);
        launchedApps_.push_back(message.launch_app());
    }
        // Runs after the block above has released mutex_, so the callback does not hold up other
        // threads that need the device's state.
        if (options_.inputLog)
            options_.inputLog("launch_app");
        break;
    case vexo_pb::Message::kCaptureConfig: {
        const auto& config = message.capture_config();
        // The size is applied before the response goes out, so a changed screen list reaches the
        // peer ahead of it. The capture setting in answerRpc works the other way round.
        applyCaptureSize(config.screen_id(), config.resolution_width(), config.resolution_height());
        VexoPb_Message answer;
        auto* response = answer.mutable_capture_config_response();
        // Repeats the sequence number of the message so that the peer can pair the response with
        // it.
        response->set_request_seq(message.seq());
        response->set_config_flag(config.config_flag());
        sendNow(peer, QuarnChannelText, std::move(answer), true);
        break;
    }
    case vexo_pb::Message::kSystemMetrics: {
        VexoPb_Message answer;
        auto* metrics = answer.mutable_system_metrics();
        *metrics->mutable_metrics() = message.system_metrics().metrics();
        {
            std::lock_guard lock(mutex_);
            if (metricsSetting_)
                *metrics->mutable_setting() = *metricsSetting_;
            // A held answer goes into the same heldAnswers_ list that answerRpc uses. The break
            // leaves the switch and so skips the send below.
            if (holdMetrics_) {
                heldAnswers_.emplace_back(peer, std::move(answer));
                break;
            }
        }
        sendNow(peer, QuarnChannelText, std::move(answer), true);
        break;
    }
    case vexo_pb::Message::kQuerySystemState: {
        VexoPb_Message answer;
        {
            std::lock_guard lock(mutex_);
            // Without a state from setLockState the query stays unanswered.
            if (!lockState_)
                break;
            *answer.mutable_system_state_change()->mutable_sd_state() = *lockState_;
        }
        sendNow(peer, QuarnChannelControl, std::move(answer), true);
        break;
    }
    default:
        break;
    }
}

// An empty value takes the setting out of later metrics answers; the metrics themselves are still
// echoed.
void SimDevice::setMetricsSetting(std::optional<vexo_pb::SettingMetric> setting) {
    std::lock_guard lock(mutex_);
    metricsSetting_ = std::move(setting);
}

void SimDevice::setLockState(std::optional<VexoPb_SecureDesktopState> state) {
    std::lock_guard lock(mutex_);
    lockState_ = std::move(state);
}

void SimDevice::answerEcho(uint32_t peer, const VexoPb_Message& request) {
    FeatureLevels levels;
    {
        std::lock_guard lock(mutex_);
        // With echoes turned off the peer also gets no screen list from here, as the list depends
        // on an answered echo.
        if (!answersEcho_)
            return;
        levels = featureLevels_;
    }
    VexoPb_Message answer;
    auto* action = answer.mutable_simple_action();
    action->set_action(vexo_pb::SimpleAction::ACTION_TYPE_ECHO_RESPONSE);
    // An echo with sequence number 7 is answered with {"seq":7}.
    action->set_args("{\"seq\":" + std::to_string(request.seq()) + "}");
    *action->mutable_feature_flag() = levels.toFlag();
    sendNow(peer, QuarnChannelControl, std::move(answer), true);

    // The first answered echo proves the channels both ways: the screen list follows it.
    bool sendList = false;
    {
        std::lock_guard lock(mutex_);
        auto found = peers_.find(peer);
        // The flag is tested and set under one lock, so two echoes handled at once cannot both
        // send the list. A peer that is not in peers_ gets its echo answer but no list.
        if (found != peers_.end() && !found->second.screensSent) {
            found->second.screensSent = true;
            sendList = true;
        }
    }
    if (sendList)
        sendScreens(peer);
}

// Builds one answer under the id of the request; cases that break reach the shared send at the
// end, cases that return send nothing there.
void SimDevice::answerRpc(uint32_t peer, const VexoPb_Message& message) {
    const auto& request = message.rpc_request();
    std::optional<std::tuple<int32_t, int32_t, int32_t>> switchAfterAnswer;
    // Applies the wanted capture size when the function is left by any path, after the answer has
    // been sent or put on hold. It must be declared after switchAfterAnswer: locals are destroyed
    // in reverse order, so the value it refers to is still alive.
    struct Switch {
        SimDevice* device;
        std::optional<std::tuple<int32_t, int32_t, int32_t>>& size;
        ~Switch() {
            if (size)
                device->applyCaptureSize(std::get<0>(*size), std::get<1>(*size), std::get<2>(*size));
        }
    } applyAtEnd{this, switchAfterAnswer};
    VexoPb_Message answer;
    auto* response = answer.mutable_rpc_response();
    response->mutable_response_header()->set_request_id(request.request_header().request_id());
    switch (request.which_case()) {
    case vexo_pb::RpcRequest::kCaptureSetting: {
        const auto& setting = request.capture_setting();
        // The answer goes out first; the new picture follows it.
        switchAfterAnswer = {setting.screen_id(), setting.resolution_width(), setting.resolution_height()};
        auto* answered = response->mutable_capture_setting();
        // This lock lasts until the break leaves the case's braces, so mutex_ is free again when
        // the end of the function takes it.
        std::lock_guard lock(mutex_);
        // Configured errors are only reported: the size noted above is applied all the same.
        for (const auto& [code, detail] : captureSettingErrors_) {
            auto* error = answered->add_errors();
            error->set_error_code(code);
            error->set_error_detail(detail);
        }
        break;
    }
    case vexo_pb::RpcRequest::kResolutionSetting:
        // No answer of its own.
        applyCaptureSize(0, request.resolution_setting().resolution_width(),
                         request.resolution_setting().resolution_height());
        // A break here would send an answer that holds nothing but its header.
        return;
    case vexo_pb::RpcRequest::kPrivateScreenSetting:
        response->mutable_private_screen_setting()->set_error_code(privateScreenAnswer());
        break;
    case vexo_pb::RpcRequest::kMouseSwitchRequest:
        response->mutable_mouse_switch_response()->set_error_code(0);
        break;
    case vexo_pb::RpcRequest::kCreateVirtualDisplayReq: {
        int32_t refusal = 0;
        {
            std::lock_guard lock(mutex_);
            refusal = createVirtualDisplayCode_;
        }
        if (refusal != 0) {
            // A non-zero code refuses the request: no screen is added and no new list goes out.
            response->mutable_create_virtual_display_rsp()->set_error_code(refusal);
            break;
        }
        const auto& create = request.create_virtual_display_req();
        // A count of 0 or less still creates one display.
        const int count = std::max(1, create.virtual_display_count());
        int32_t width = 1920;
        int32_t height = 1080;
        // Only the first local resolution is read, and only if both its sides are positive;
        // otherwise 1920 x 1080 stays. All displays made by one request share that size.
        if (create.local_resolution_size() > 0 && create.local_resolution(0).width() > 0 &&
            create.local_resolution(0).height() > 0) {
            width = create.local_resolution(0).width();
            height = create.local_resolution(0).height();
        }
        {
            std::lock_guard lock(mutex_);
            for (int i = 0; i < count; ++i) {
                // With nextVirtualId_ at 10 and a count of 2, the new screens get ids 10 and 11.
                // The counter is not set back on removal, so an id is not given out again here.
                const int32_t id = nextVirtualId_++;
                screens_.push_back(SimScreen{id, width, height, "Virtual " + std::to_string(id), 60, true});
            }
        }
        response->mutable_create_virtual_display_rsp()->set_error_code(0);
        // Must come after the lock's scope, since screensChanged() locks mutex_ itself. Peers
        // therefore receive the new list before the answer to the request.
        screensChanged();
        break;
    }
    case vexo_pb::RpcRequest::kRemoveVirtualDisplayReq: {
        const auto& ids = request.remove_virtual_display_req().screen_id();
        {
            std::lock_guard lock(mutex_);
            // Physical screens stay even when their id is named, and ids that match nothing are
            // passed over; the answer's code is 0 in either case.
            std::erase_if(screens_, [&](const SimScreen& screen) {
                return screen.isVirtual && std::find(ids.begin(), ids.end(), screen.id) != ids.end();
            });
            // If the current screen was among those removed, the first remaining one takes over,
            // or 0 when none is left, so that currentScreenId_ does not name a screen that is
            // gone.
            if (std::none_of(screens_.begin(), screens_.end(),
                             [&](const SimScreen& screen) { return screen.id == currentScreenId_; }))
                currentScreenId_ = screens_.empty() ? 0 : screens_.front().id;
        }
        response->mutable_remove_virtual_display_rsp()->set_error_code(0);
        screensChanged();
        break;
    }
    case vexo_pb::RpcRequest::kQuitSuperScreen:
        response->mutable_quit_super_screen()->set_error_code(0);
        break;
    case vexo_pb::RpcRequest::kSendVideoTrackReq:
        response->mutable_send_video_track_rsp()->set_error_code(0);
        break;
    default:
        // Clipboard and file-transfer requests are not served by this device.
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // By now the request has taken effect; turning answers off or holding them affects only
        // the reply.
        if (!answersRpc_)
            return;
        if (holdAnswers_) {
            heldAnswers_.emplace_back(peer, std::move(answer));
            return;
        }
    }
    sendNow(peer, QuarnChannelText, std::move(answer), true);
}

// Makes the given screen current if it is in the list, then sets the size of the current screen.
// An id of 0 leaves the choice of screen alone.
void SimDevice::applyCaptureSize(int32_t screenId, int32_t width, int32_t height) {
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        if (screenId != 0 && screenId != currentScreenId_ &&
            std::any_of(screens_.begin(), screens_.end(), [&](const SimScreen& s) { return s.id == screenId; })) {
            currentScreenId_ = screenId;
            changed = true;
        }
        // Looked up after the switch above so that the size goes to the newly chosen screen. The
        // pointer is used only under the lock, as other requests may add or remove screens.
        SimScreen* screen = currentScreen();
        // A side of 0 or less means no size was given. Asking for 1920 x 1080 on a screen that
        // already has it changes nothing, so no list or picture goes out.
        if (screen && width > 0 && height > 0 && (screen->width != width || screen->height != height)) {
            screen->width = width;
            screen->height = height;
            changed = true;
        }
    }
    if (changed)
        screensChanged();
}

// Keeps the options a peer connects with and applies their resolution. Empty or undecodable data
// leaves lastConnectOptions_ as it was.
void SimDevice::applyConnectOptions(const std::string& appData) {
    VexoPb_ConnectOptions options;
    if (appData.empty() || !PbCodec::decode(appData, options))
        return;
    {
        std::lock_guard lock(mutex_);
        // A new object is made each time instead of changing the old one, so a holder of the
        // earlier pointer keeps a stable copy.
        lastConnectOptions_ = std::make_shared<const VexoPb_ConnectOptions>(options);
    }
    if (!options.has_capture_params())
        return;
    const auto& params = options.capture_params();
    const auto type = params.choose_resolution_type();
    // Other choice types leave the size alone. Screen 0 stands for the current screen.
    if (type == vexo_pb::ChooseType_FOLLOW_LOCAL || type == vexo_pb::ChooseType_RESOLUTION)
        applyCaptureSize(0, params.choose_resolution().width(), params.choose_resolution().height());
}

void SimDevice::resendScreens(uint32_t peer) {
    bool joined = false;
    {
        std::lock_guard lock(mutex_);
        if (auto found = peers_.find(peer); found != peers_.end()) {
            // From here on screensChanged() includes this peer while it is connected, even if no
            // echo was answered before.
            found->second.screensSent = true;
            // A control session joining the file transfer's connection views the desktop from now on.
            joined = !found->second.watchesDesktop && found->second.connected;
            // Must follow the line that computes joined; set earlier, it would make joined false
            // every time and the picture would not start.
            found->second.watchesDesktop = true;
        }
    }
    // The list goes out on each request, but the picture and the frame schedule are started only
    // when the peer has just joined.
    sendScreens(peer);
    if (joined) {
        publishNow();
        scheduleFrames();
    }
}

void SimDevice::sendScreens(uint32_t peer) {
    VexoPb_Message message;
    auto* sources = message.mutable_screens();
    {
        std::lock_guard lock(mutex_);
        for (const auto& screen : screens_) {
            auto* entry = sources->add_screens();
            entry->set_id(screen.id);
            entry->set_fps(screen.fps);
            std::vector<std::pair<int32_t, int32_t>> sizes{
                {screen.width, screen.height}, {1280, 720}, {1920, 1080}, {2560, 1440}};
            // std::unique drops only neighbouring duplicates, so the sizes must be sorted first. A
            // 1920 x 1080 screen ends up with three entries instead of four.
            std::sort(sizes.begin(), sizes.end());
            sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
            for (const auto& [width, height] : sizes)
                setRect(entry->add_resolutions(), width, height);
            setRect(entry->mutable_current_resolution(), screen.width, screen.height);
            setRect(entry->mutable_init_resolution(), screen.width, screen.height);
            entry->set_screen_type(screen.isVirtual ? vexo_pb::ScreenType_Virtual : vexo_pb::ScreenType_Physics);
            // Compares addresses, which works because the loop variable is a reference into
            // screens_. The first screen in the list is the primary one.
            entry->set_is_primary_screen(&screen == &screens_.front());
            entry->set_dpr(1.0);
            entry->set_display_name(screen.name);
            entry->set_video_track_index(0);
        }
        sources->set_current_screen_id(currentScreenId_);
    }
    sendNow(peer, QuarnChannelText, std::move(message), true);
}

// Every peer that has its list gets the new one, and the picture follows at once.
void SimDevice::screensChanged() {
    // The peers are gathered under the lock and served after it, because sendScreens() takes
    // mutex_ for each of them.
    std::vector<uint32_t> listed;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [peer, state] : peers_) {
            // A peer still waiting for its first list is left out; its first answered echo brings
            // it the state of that moment.
            if (state.connected && state.screensSent)
                listed.push_back(peer);
        }
    }
    for (uint32_t peer : listed)
        sendScreens(peer);
    publishNow();
}
