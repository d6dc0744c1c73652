#include "Common/Common/StatisticsEvent/DataEvent.h"

#include "Common/Log/Log.h"
#include "MorvithSDK/Morvith.h"

void DataEvent(std::string_view eventId, const std::vector<StatisticsParam>& params,
               const std::optional<StatisticsErrorInfo>& error) {
    Morvith::Event::CompatibleParams dictionary;
    for (const auto& param : params)
        dictionary.insert_or_assign(param.key.rawValue, param.value);
    Morvith::push(Morvith::Event(std::string(eventId), std::move(dictionary),
                                 error.value_or(StatisticsErrorInfo{0, "ok", std::nullopt})));
    if (Log::levelMask() & static_cast<uint32_t>(LogLevel::verbose))
        Log::verbose("Event push: " + std::string(eventId));
}
