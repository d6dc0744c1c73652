#pragma once

#include "Proto/FeatureLevels.h"
#include "Proto/VexoPbFwd.h"

#include <vector>

// The four per-device states a metrics answer sets: the check marks of the safety menu.
struct DeviceSafetyStates final {
    bool muteController = false;
    // The mute is temporary.
    bool restoreVoiceController = false;
    bool autoLock = false;
    bool privateScreen = false;

    friend bool operator==(const DeviceSafetyStates&, const DeviceSafetyStates&) = default;
};

// Applies the controlled device's metrics answer as far as its feature levels allow.
class SystemMetricsReader final {
public:
    struct Outcome {
        DeviceSafetyStates states;
        // Metric numbers the schema does not name, in list order, for the log.
        std::vector<int> unknownMetrics;
    };

    // Walks the answer's metric list: each setting entry applies `setting` (absent reads as all false); the other
    // kinds change nothing. Without any setting entry the states stay as they were.
    [[nodiscard]] static Outcome apply(const VexoPb_SystemMetrics& answer, const FeatureLevels& peer,
                                       DeviceSafetyStates current);
};
