#include "Common/Helper/NotificationNames.h"
#include "Module/MessageCenter/View/RedDotBadge.h"
#include "Module/MessageCenter/ViewController/MessageCenterService.h"
#include "Platform/NotificationCenter.h"
#include "Platform/NotificationToken.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Answer {
    std::optional<Error> error;
    std::optional<std::uint32_t> count;
};

class MessageCenterServiceTest : public testing::Test {
protected:
    MessageCenterServiceTest()
        : token_(NotificationCenter::defaultCenter().observe(
              NotificationName::messageCenterUnreadMessageChange, nullptr, nullptr,
              [this](const Notification&) { postedCounts.push_back(service.unreadMessageNunber()); })) {}

    // Answers the next fetch with `reply` and returns what the completion got.
    std::vector<Answer> fetchAnswered(std::variant<MessageCenterService::Summary, Error> reply) {
        std::vector<Answer> answers;
        service.fetchUnreadCount([&](std::optional<Error> error, std::optional<std::uint32_t> count) {
            answers.push_back({std::move(error), count});
        });
        EXPECT_EQ(resolvers.size(), 1u);
        if (std::holds_alternative<Error>(reply))
            resolvers.back().reject(std::get<Error>(reply));
        else
            resolvers.back().fulfill(std::get<MessageCenterService::Summary>(reply));
        resolvers.clear();
        testLoop().drain();
        return answers;
    }

    std::vector<Resolver<MessageCenterService::Summary>> resolvers;
    MessageCenterService service{[this] {
        auto [promise, resolver] = Promise<MessageCenterService::Summary>::pending();
        resolvers.push_back(resolver);
        return promise;
    }};
    std::vector<std::uint32_t> postedCounts;

private:
    NotificationToken token_;
};

TEST_F(MessageCenterServiceTest, AReplyWithTheCountStoresItAndTellsEveryone) {
    auto answers = fetchAnswered(MessageCenterService::Summary{{"system", 2}, {"no_read_num", 7}});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].error);
    EXPECT_EQ(answers[0].count, 7u);
    EXPECT_EQ(service.unreadMessageNunber(), 7u);

    answers = fetchAnswered(MessageCenterService::Summary{{"no_read_num", 0}});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].count, 0u);
    EXPECT_EQ(postedCounts, (std::vector<std::uint32_t>{7, 0}));
}

TEST_F(MessageCenterServiceTest, AReplyWithoutTheCountChangesNothing) {
    (void)fetchAnswered(MessageCenterService::Summary{{"no_read_num", 4}});
    EXPECT_TRUE(fetchAnswered(MessageCenterService::Summary{{"system", 2}}).empty());
    EXPECT_EQ(service.unreadMessageNunber(), 4u);
    EXPECT_EQ(postedCounts.size(), 1u);
}

TEST_F(MessageCenterServiceTest, AFailedRequestHandsOverTheErrorAndKeepsTheCount) {
    (void)fetchAnswered(MessageCenterService::Summary{{"no_read_num", 4}});
    auto answers = fetchAnswered(Error("APIError", 1120, "expired"));
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0].error);
    EXPECT_EQ(answers[0].error->code(), 1120);
    EXPECT_FALSE(answers[0].count);
    EXPECT_EQ(service.unreadMessageNunber(), 4u);
    EXPECT_EQ(postedCounts.size(), 1u);
}

TEST_F(MessageCenterServiceTest, EveryCallSendsItsOwnRequest) {
    service.fetchUnreadCount();
    service.fetchUnreadCount();
    EXPECT_EQ(resolvers.size(), 2u);
    resolvers[1].fulfill({{"no_read_num", 3}});
    resolvers.clear();
    testLoop().drain();
    EXPECT_EQ(service.unreadMessageNunber(), 3u);
}

TEST(RedDotBadgeTest, TextAndWidthFollowTheNumber) {
    struct Case {
        int number;
        const char* text;
        double measured;
        double width;
    };
    const Case cases[] = {
        {7, "7", 6.2, 14}, {42, "42", 12.4, 19}, {99, "99", 12.4, 19}, {100, "99+", 18.1, 22}, {250, "99+", 18.1, 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(RedDotBadge::text(c.number), c.text);
        EXPECT_EQ(RedDotBadge::width(c.measured, RedDotBadge::text(c.number).size()), c.width);
        EXPECT_FALSE(RedDotBadge::hidden(c.number));
    }
    EXPECT_TRUE(RedDotBadge::hidden(0));
}

} // namespace
