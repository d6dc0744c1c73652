/*
 * Handles the device's unlock, lock-state, error, quality, cursor and rumble traffic, and its
 * restart for an upgrade. Envelopes for all peers go through sendToPeers, which must run on the
 * queue because sendNow uses room_ and the stamper. The public methods get there with queue_.sync,
 * while answerUnlock, already on the queue, calls it directly. The values kept for later queries
 * sit under mutex_, which has to be released before sending, since connectedPeers locks it again.
 */
#include "DevService/SimDevice/SimDevice.h"
#include "DevService/SimDevice/SimDeviceEngine.h"
#include "Platform/JsonParsing.h"
#include "Proto/VexoPb.h"
#include "Quarn/quarn.h"

void SimDevice::setUnlockPassword(std::optional<std::string> password) {
    std::lock_guard lock(mutex_);
    unlockPassword_ = std::move(password);
}

std::optional<std::string> SimDevice::lastUnlockKey() const {
    std::lock_guard lock(mutex_);
    return lastUnlockKey_;
}

void SimDevice::answerUnlock(uint32_t peer, const VexoPb_SimpleAction& action) {
    std::optional<std::string> key;
    rapidjson::Document document;
    JsonParseFailure failure;
    if (parseJson(document, action.args(), false, failure) && document.IsObject()) {
        auto found = document.FindMember("key");
        if (found != document.MemberEnd() && found->value.IsString())
            key = std::string(found->value.GetString(), found->value.GetStringLength());
    }
    std::optional<std::string> password;
    {
        std::lock_guard lock(mutex_);
        // Stored even without a value, so a request that did not decode replaces the key of the
        // one before it.
        lastUnlockKey_ = key;
        password = unlockPassword_;
    }
    if (!password)
        return;
    // Both sides are optionals and password holds a value here, so a request without a key counts
    // as unequal and gets the error too.
    if (key != password) {
        VexoPb_Message report;
        report.mutable_report_error()->set_action(vexo_pb::ReportError::RE_ACTION_CAPTURE_DESKTOP);
        report.mutable_report_error()->set_error_code(-5);
        sendNow(peer, QuarnChannelText, std::move(report), true);
        return;
    }
    VexoPb_SecureDesktopState unlocked;
    {
        std::lock_guard lock(mutex_);
        // Starting from the stored state keeps its other fields; with none stored they stay at
        // their defaults.
        if (lockState_)
            unlocked = *lockState_;
        unlocked.set_is_locked(false);
        lockState_ = unlocked;
    }
    VexoPb_Message message;
    *message.mutable_system_state_change()->mutable_sd_state() = unlocked;
    sendToPeers(QuarnChannelControl, std::move(message));
}

void SimDevice::changeLockState(VexoPb_SecureDesktopState state) {
    {
        std::lock_guard lock(mutex_);
        lockState_ = state;
    }
    VexoPb_Message message;
    *message.mutable_system_state_change()->mutable_sd_state() = std::move(state);
    // The lock must be gone before this waits: a task already on the queue may need mutex_, and
    // sendToPeers takes it as well.
    queue_.sync([&] { sendToPeers(QuarnChannelControl, std::move(message)); });
}

void SimDevice::setPrivateScreenAnswer(int32_t code) {
    std::lock_guard lock(mutex_);
    privateScreenAnswer_ = code;
}

int32_t SimDevice::privateScreenAnswer() const {
    std::lock_guard lock(mutex_);
    return privateScreenAnswer_;
}

void SimDevice::reportError(int32_t code, vexo_pb::ReportError::Action action, std::string text) {
    VexoPb_Message message;
    auto* report = message.mutable_report_error();
    report->set_error_code(code);
    report->set_action(action);
    report->set_error_msg(std::move(text));
    queue_.sync([&] { sendToPeers(QuarnChannelText, std::move(message)); });
}

void SimDevice::reportQualityStats(VexoPb_ReportQosStats stats) {
    VexoPb_Message message;
    *message.mutable_report_qos_stats() = std::move(stats);
    queue_.sync([&] { sendToPeers(QuarnChannelText, std::move(message)); });
}

void SimDevice::sendCursorShape(VexoPb_CursorShape shape) {
    VexoPb_Message message;
    *message.mutable_system_state_change()->mutable_cursor_shape() = std::move(shape);
    queue_.sync([&] { sendToPeers(QuarnChannelControl, std::move(message)); });
}

void SimDevice::sendGamePadVibration(int32_t index, int32_t leftMotor, int32_t rightMotor) {
    const std::string text = R"({"action":"gpd_vibration","index":)" + std::to_string(index) + R"(,"left_motor":)" +
                             std::to_string(leftMotor) + R"(,"right_motor":)" + std::to_string(rightMotor) + "}";
    (void)sendText(0, QuarnChannelControl, text);
}

// leave() keeps joinToken_ and joinServers_, and the delayed task joins with them. It does nothing
// when a join() during the pause already made a room, or when the device never joined.
void SimDevice::restartForUpgrade(double seconds) {
    leave();
    queue_.asyncAfter(seconds, [weak = weak_from_this()] {
        auto self = weak.lock();
        if (!self || self->room_ != 0 || self->joinToken_.empty())
            return;
        self->room_ = self->createRoomNow(self->joinToken_, self->joinServers_);
    });
}

// Each peer gets its own copy with its own stamp, so a message to three peers is stamped three
// times.
void SimDevice::sendToPeers(uint32_t channel, VexoPb_Message message) {
    for (uint32_t peer : connectedPeers())
        sendNow(peer, channel, message, true);
}
