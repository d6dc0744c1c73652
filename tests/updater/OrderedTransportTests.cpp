/*
 * Puts an OrderedTransport in front of a transport that answers only on demand, and checks that
 * one request at a time reaches the inner transport, in the order of sending.
 */
#include "Platform/DispatchQueue.h"
#include "tests/support/TestSupport.h"
#include "updater/Common/OrderedTransport.h"

#include <gtest/gtest.h>

using namespace VelkorUpdater;

namespace {

// Holds every request until the test answers it.
class HeldTransport final : public Morvith::Transport {
public:
    void send(Morvith::Request request, DispatchQueue& queue, Completion completion) override {
        sent.push_back(request.body);
        answers.push_back([&queue, completion] {
            // The answer is posted to the queue and not delivered at once, so the test has to
            // drain the loop before its effects show. The default Response stands for a request
            // that was answered.
            queue.async([completion] { completion(Morvith::TransportResult(std::in_place_type<Morvith::Response>)); });
        });
    }
    std::vector<std::string> sent;
    std::vector<std::function<void()>> answers;
};

TEST(OrderedTransportTest, ABatchGoesOutOnlyAfterTheOneBeforeHasItsAnswer) {
    auto inner = std::make_shared<HeldTransport>();
    auto ordered = std::make_shared<OrderedTransport>(inner);
    std::vector<std::string> answered;
    for (const char* body : {"first", "second", "third"}) {
        Morvith::Request request;
        request.body = body;
        ordered->send(request, DispatchQueue::main(), [&answered, body](const auto&) { answered.push_back(body); });
    }
    EXPECT_EQ(inner->sent, std::vector<std::string>{"first"});
    inner->answers[0]();
    testLoop().drain();
    EXPECT_EQ(inner->sent, (std::vector<std::string>{"first", "second"}));
    // This entry exists only because the drain above let the second request through; before that,
    // answers held one element.
    inner->answers[1]();
    testLoop().drain();
    inner->answers[2]();
    testLoop().drain();
    EXPECT_EQ(inner->sent, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(answered, (std::vector<std::string>{"first", "second", "third"}));
}

} // namespace
