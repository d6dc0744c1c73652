#pragma once

#include "Common/Common/StatisticsEvent/StatisticParamKey.h"
#include "MorvithSDK/AnyValue.h"

// One parameter of an analytics event; the value goes to the event library unchanged.
struct StatisticsParam {
    StatisticParamKey key;
    Morvith::AnyValue value;
};
