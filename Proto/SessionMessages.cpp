#include "Proto/SessionMessages.h"

#include "Proto/FeatureLevels.h"
#include "Proto/VexoPb.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

VexoPb_Message withAction(vexo_pb::SimpleAction_ActionType type) {
    VexoPb_Message envelope;
    envelope.mutable_simple_action()->set_action(type);
    return envelope;
}

} // namespace

VexoPb_Message SessionMessages::echoRequest() {
    VexoPb_Message envelope = withAction(VexoPb_SimpleAction::ACTION_TYPE_ECHO_REQUEST);
    *envelope.mutable_simple_action()->mutable_feature_flag() = FeatureLevels::own().toFlag();
    return envelope;
}

VexoPb_Message SessionMessages::echoResponse(int64_t requestSeq) {
    VexoPb_Message envelope = withAction(VexoPb_SimpleAction::ACTION_TYPE_ECHO_RESPONSE);
    envelope.mutable_simple_action()->set_args(echoResponseArgs(requestSeq));
    *envelope.mutable_simple_action()->mutable_feature_flag() = FeatureLevels::own().toFlag();
    return envelope;
}

std::string SessionMessages::echoResponseArgs(int64_t requestSeq) {
    return "{\"seq\":" + std::to_string(requestSeq) + "}";
}

VexoPb_Message SessionMessages::capsLockToggle(bool on) {
    VexoPb_Message envelope = withAction(VexoPb_SimpleAction::ACTION_TYPE_KEY_TOGGLE);
    auto* toggle = envelope.mutable_simple_action()->mutable_key_toggle();
    toggle->set_key_type(VexoPb_ActionKeyToggle::CAPS_LOCK);
    toggle->set_toggle(on ? VexoPb_ActionKeyToggle::ON : VexoPb_ActionKeyToggle::OFF);
    return envelope;
}

VexoPb_Message SessionMessages::simpleAction(vexo_pb::SimpleAction_ActionType action) {
    return withAction(action);
}

VexoPb_Message SessionMessages::setAutoLock(bool on) {
    VexoPb_Message envelope = withAction(VexoPb_SimpleAction::ACTION_TYPE_SET_AUTO_LOCK);
    envelope.mutable_simple_action()->set_value(on ? VexoPb_ActionKeyToggle::ON : VexoPb_ActionKeyToggle::OFF);
    return envelope;
}

VexoPb_Message SessionMessages::autoUnlock(std::string_view password) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("key");
    writer.String(password.data(), static_cast<rapidjson::SizeType>(password.size()));
    writer.EndObject();
    VexoPb_Message envelope = withAction(VexoPb_SimpleAction::ACTION_TYPE_AUTO_UNLOCK_SYSTEM);
    envelope.mutable_simple_action()->set_args(std::string(buffer.GetString(), buffer.GetSize()));
    return envelope;
}

std::optional<VexoPb_Message> SessionMessages::launchApp(const std::optional<std::string>& dappId,
                                                         const std::optional<std::string>& name,
                                                         const std::optional<std::string>& targetPath) {
    if (!dappId || !name || !targetPath) {
        return std::nullopt;
    }
    VexoPb_Message envelope;
    auto* launch = envelope.mutable_launch_app();
    launch->set_dapp_id(*dappId);
    launch->set_name(*name);
    launch->set_target_path(*targetPath);
    return envelope;
}

VexoPb_Message SessionMessages::metricsQuestion() {
    VexoPb_Message envelope;
    auto* metrics = envelope.mutable_system_metrics();
    metrics->add_metrics(VexoPb_SystemMetrics::METRIC_GENERAL);
    metrics->add_metrics(VexoPb_SystemMetrics::METRIC_SETTING);
    return envelope;
}

VexoPb_Message SessionMessages::lockStateQuery() {
    VexoPb_Message envelope;
    envelope.mutable_query_system_state()->set_id(VexoPb_QuerySystemState::SS_ID_SECURE_DESKTOP_STATE);
    return envelope;
}
