#include "Common/Common/StatisticsEvent/DataEvent.h"
#include "Common/Common/StatisticsEvent/StatisticsEventID.h"
#include "tests/Common/Common/StatisticsEvent/StatisticsTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Sends what is pending and returns the body of the batch that left.
std::string flushed() {
    auto transport = sharedReporterTransport();
    const size_t before = transport->count();
    Morvith::flush();
    MorvithTest::settle(Morvith::Morvith::shared().networkManager()->requestQueue());
    auto bodies = transport->bodies();
    return bodies.size() > before ? bodies.back() : std::string("<nothing sent>");
}

} // namespace

TEST(DataEvent, WithoutErrorTheEventReportsCodeZeroAndOk) {
    sharedReporterTransport();
    DataEvent(StatisticsEventID::client_heart_beat);
    EXPECT_EQ(flushed(), R"([{"event":"client_heart_beat","extra":{},"error":{"code":0,"msg":"ok"}}])");
}

TEST(DataEvent, ParametersTravelAsTextsAndALaterKeyWins) {
    sharedReporterTransport();
    DataEvent(StatisticsEventID::connect_signaling_fail,
              {{StatisticParamKey::type_num, 1},
               {StatisticParamKey::state_bool, true},
               {StatisticParamKey::duration, 2.5},
               {StatisticParamKey::type_num, 2}},
              StatisticsErrorInfo{1120, "expired", std::map<std::string, std::string>{{"loc0", "token"}}});
    EXPECT_EQ(flushed(), R"([{"event":"connect_signaling_fail","extra":{"duration":"2.5","state_bool":"true",)"
                         R"("type_num":"2"},"error":{"code":1120,"msg":"expired","details":{"loc0":"token"}}}])");
}
