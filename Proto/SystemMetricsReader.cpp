#include "Proto/SystemMetricsReader.h"

#include "Proto/VexoPb.h"

SystemMetricsReader::Outcome SystemMetricsReader::apply(const VexoPb_SystemMetrics& answer, const FeatureLevels& peer,
                                                        DeviceSafetyStates current) {
    Outcome outcome{current, {}};
    for (const int metric : answer.metrics()) {
        if (metric != VexoPb_SystemMetrics::METRIC_SETTING) {
            if (!VexoPb_SystemMetrics::Metric_IsValid(metric)) {
                outcome.unknownMetrics.push_back(metric);
            }
            continue;
        }
        const VexoPb_SettingMetric& setting = answer.setting();
        DeviceSafetyStates& states = outcome.states;
        if (peer.muting()) {
            states.muteController = setting.keep_mute();
            states.restoreVoiceController = setting.keep_mute() && !setting.mute_permanent();
        }
        states.autoLock = peer.autoLock() && setting.auto_lock();
        states.privateScreen = peer.privateScreenSetting() && setting.private_screen();
    }
    return outcome;
}
