// The sidebar's notice of a failed home connection: events 3, 4 and 5 on the manual clock, and the retry.

#include "Module/SwitchDevice/SwitchDeviceConnectionNotice.h"
#include "Resources/Localizable.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

namespace {

using State = SpiltHomeConnectionState;

class Notice : public SwitchDeviceConnectionNotice::Host {
public:
    SwitchDeviceConnectionNotice notice{*this};
    std::vector<bool> slides;
    std::vector<State> applied;
    std::string hint;
    std::optional<int64_t> countDown;
    int retries = 0;

    void applyState(State state) override { applied.push_back(state); }
    void setNoticeShown(bool shown) override { slides.push_back(shown); }
    void setHint(const std::string& text) override { hint = text; }
    void setCountDown(int64_t seconds) override { countDown = seconds; }
    void retryConnection() override { ++retries; }

    void state(State s) { notice.receiveHomeEvent({SpiltHomeEvent::connectionState, s}); }
};

TEST(SwitchDeviceNotice, TwoErrorsSlideInOnceWithTheCheckHintAndFifteenSeconds) {
    Notice n;
    n.state(State::error);
    n.state(State::error);
    EXPECT_EQ(n.slides, (std::vector<bool>{true}));
    EXPECT_EQ(n.hint, Localizable::Common::Error::Connection::check());
    EXPECT_EQ(n.countDown, 15);
    EXPECT_EQ(n.applied, (std::vector<State>{State::error, State::error}));

    n.notice.receiveHomeEvent({SpiltHomeEvent::errorCode, int64_t(2001)});
    EXPECT_EQ(n.hint, Localizable::Common::Error::Connection::Error::check(int64_t(2001)));
    EXPECT_NE(n.hint.find("2001"), std::string::npos);
    n.notice.receiveHomeEvent({SpiltHomeEvent::reconnectCount, int64_t(7)});
    EXPECT_EQ(n.countDown, 7);
    EXPECT_EQ(SwitchDeviceConnectionNotice::countDownTitle(0), Localizable::Common::Error::Connection::timeCount(0));

    n.state(State::normal);
    EXPECT_EQ(n.slides, (std::vector<bool>{true, false}));
    EXPECT_FALSE(n.notice.isShown());
    EXPECT_FALSE(n.notice.receiveHomeEvent({SpiltHomeEvent::selectDevice, int64_t(1)}));
}

TEST(SwitchDeviceNotice, AnErrorSoonAfterNormalStaysHiddenOneLaterShows) {
    struct Case {
        double after;
        bool slidesIn;
    };
    for (const Case c : {Case{0.2, false}, Case{0.4, true}}) {
        installFreshTestLoop();
        Notice n;
        n.state(State::error);
        n.state(State::normal);
        testLoop().advance(c.after);
        n.state(State::error);
        EXPECT_EQ(n.notice.isShown(), c.slidesIn) << c.after;
        EXPECT_EQ(n.slides.size(), c.slidesIn ? 3u : 2u) << c.after;
    }
}

TEST(SwitchDeviceNotice, ConnectingOnlyChangesTheNoticesLook) {
    Notice n;
    n.state(State::connecting);
    EXPECT_TRUE(n.slides.empty());
    EXPECT_EQ(n.applied, (std::vector<State>{State::connecting}));
}

TEST(SwitchDeviceNotice, RetryShowsConnectingBeforeAskingTheHome) {
    Notice n;
    n.state(State::error);
    n.notice.clickRetry();
    EXPECT_EQ(n.notice.state(), State::connecting);
    EXPECT_EQ(n.applied.back(), State::connecting);
    EXPECT_EQ(n.retries, 1);
}

TEST(SwitchDeviceNotice, TheDelayedClearingOutlivesNoNotice) {
    auto n = std::make_unique<Notice>();
    n->state(State::error);
    n->state(State::normal);
    n.reset();
    testLoop().advance(1);
}

} // namespace
