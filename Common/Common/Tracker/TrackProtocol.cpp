/*
 * Turns an event's name and parameters into a library event and pushes it, and sets up the library
 * with its callbacks.
 */
#include "Common/Common/Tracker/TrackProtocol.h"

#include "BuildSettings.h"
#include "Common/Common/Tracker/TrackerLog.h"
#include "Common/Log/Log.h"
#include "Pindle/Base/PindleAppConfig.h"
#include "Pindle/Core/Pindle.h"
#include "Pindle/Core/PindleEvent.h"

void TrackProtocol::track() const {
    Pindle::AnyValue::Map params;
    for (auto& [key, value] : eventParams())
        params.insert_or_assign(key, std::move(value));
    Pindle::PindleEvent::create(eventName(), std::move(params))->push();
}

void TrackProtocol::setupPindle() {
    Pindle::Pindle::setup(BuildSettings::kAnalyticsAppKey, false, 4, true);
    auto config = Pindle::Pindle::appConfig();
    // A callback, not a snapshot: the parameters are built when it is called, so they follow a
    // later login or network change.
    config->setGlobalExtraPrametersProvider([] { return TrackerLog::publicParameters(); });
    config->setCustomLogger([](const std::string& line) { Log::debug("[埋点日志] " + line); });
}
