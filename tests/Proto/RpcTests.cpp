#include "HexBytes.h"
#include "Proto/PbCodec.h"
#include "Proto/PbRpcRequestIdManager.h"
#include "Proto/RpcAnswerMatcher.h"
#include "Proto/RpcPairing.h"

#include <gtest/gtest.h>

namespace {

TEST(PbRpcRequestIdManager, IdsIncreaseAcrossTheProcess) {
    auto& ids = PbRpcRequestIdManager::share();
    const int64_t first = ids.getPbRpcRequestId();
    EXPECT_GE(first, 0);
    EXPECT_EQ(ids.getPbRpcRequestId(), first + 1);
    EXPECT_EQ(&PbRpcRequestIdManager::share(), &ids);
}

TEST(PbRpcRequestIdManager, StampingKeepsTheHeaderUnknownFields) {
    VexoPb_RpcRequest request;
    ASSERT_TRUE(PbCodec::decode(hexBytes("0A 04 08 63 10 01 72 00"), request));
    const int64_t id = PbRpcRequestIdManager::share().stampRequest(request);
    EXPECT_EQ(request.request_header().request_id(), id);
    const std::string bytes = PbCodec::encode(request);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), hexBytes("10 01 72 00"));

    VexoPb_RpcRequest bare;
    bare.mutable_quit_super_screen();
    PbRpcRequestIdManager::share().stampRequest(bare);
    EXPECT_TRUE(bare.has_request_header());
}

VexoPb_RpcResponse answerFor(std::optional<int64_t> id) {
    VexoPb_RpcResponse response;
    if (id) {
        response.mutable_response_header()->set_request_id(*id);
    }
    response.mutable_quit_super_screen();
    return response;
}

TEST(RpcAnswerMatcher, CompletesTheRequestWithTheRepeatedId) {
    RpcAnswerMatcher matcher;
    std::vector<int64_t> completed;
    matcher.expect(4, [&](VexoPb_RpcResponse&&) { completed.push_back(4); });
    matcher.expect(5, [&](VexoPb_RpcResponse&& response) {
        EXPECT_TRUE(response.has_quit_super_screen());
        completed.push_back(5);
    });
    EXPECT_TRUE(matcher.deliver(answerFor(5)));
    EXPECT_FALSE(matcher.deliver(answerFor(5))) << "a second answer finds nothing waiting";
    EXPECT_FALSE(matcher.deliver(answerFor(6)));
    EXPECT_EQ(completed, std::vector<int64_t>{5});
    EXPECT_TRUE(matcher.isWaiting(4));
}

TEST(RpcAnswerMatcher, AnAbsentHeaderAnswersIdZero) {
    RpcAnswerMatcher matcher;
    int calls = 0;
    matcher.expect(0, [&](VexoPb_RpcResponse&&) { ++calls; });
    EXPECT_TRUE(matcher.deliver(answerFor(std::nullopt)));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(RpcAnswerMatcher::answeredRequestId(answerFor(std::nullopt)), 0);
    EXPECT_EQ(RpcAnswerMatcher::answeredRequestId(answerFor(0)), 0);
    EXPECT_NE(answerFor(std::nullopt), answerFor(0)) << "only presence tells them apart";
}

TEST(RpcAnswerMatcher, WithdrawnRequestsDropTheirAnswer) {
    RpcAnswerMatcher matcher;
    bool called = false;
    matcher.expect(9, [&](VexoPb_RpcResponse&&) { called = true; });
    EXPECT_TRUE(matcher.withdraw(9));
    EXPECT_FALSE(matcher.withdraw(9));
    EXPECT_FALSE(matcher.deliver(answerFor(9)));
    EXPECT_FALSE(called);
}

TEST(RpcAnswerMatcher, ACompletionMayWaitForAnotherAnswer) {
    RpcAnswerMatcher matcher;
    int second = 0;
    matcher.expect(1, [&](VexoPb_RpcResponse&&) { matcher.expect(2, [&](VexoPb_RpcResponse&&) { ++second; }); });
    EXPECT_TRUE(matcher.deliver(answerFor(1)));
    EXPECT_TRUE(matcher.deliver(answerFor(2)));
    EXPECT_EQ(second, 1);
    EXPECT_EQ(matcher.waitingCount(), 0u);
}

TEST(RpcPairing, AnswerCasesAreNotTheRequestNumbers) {
    EXPECT_EQ(RpcPairing::answerCase(VexoPb_RpcRequest::kCaptureSetting), VexoPb_RpcResponse::kCaptureSetting);
    EXPECT_EQ(RpcPairing::answerCase(VexoPb_RpcRequest::kPrivateScreenSetting),
              VexoPb_RpcResponse::kPrivateScreenSetting);
    EXPECT_EQ(VexoPb_RpcResponse::kPrivateScreenSetting, 3);
    EXPECT_EQ(RpcPairing::answerCase(VexoPb_RpcRequest::kQuitSuperScreen), VexoPb_RpcResponse::kQuitSuperScreen);
    EXPECT_EQ(VexoPb_RpcResponse::kQuitSuperScreen, 10);
    EXPECT_EQ(RpcPairing::answerCase(VexoPb_RpcRequest::kClipRequest), VexoPb_RpcResponse::kClipResponse);
    EXPECT_EQ(RpcPairing::answerCase(VexoPb_RpcRequest::kFpsSetting), VexoPb_RpcResponse::WHICH_NOT_SET);
}

TEST(RpcPairing, OurAnswersLeaveTheHeaderAbsent) {
    VexoPb_ClipboardResponse answer;
    answer.mutable_format_list_response();
    const auto envelope = RpcPairing::envelope(RpcPairing::clipboardAnswer(answer));
    EXPECT_FALSE(envelope.rpc_response().has_response_header());
    EXPECT_EQ(toHex(PbCodec::encode(envelope)), "B2 01 04 2A 02 0A 00");
}

TEST(RpcPairing, ErrorDetailSubCode) {
    struct Case {
        const char* detail;
        std::optional<int> code;
    };
    const Case cases[] = {
        {"{\"error_code\":0}", 0},
        {"{\"error_code\":5,\"x\":1}", 5},
        {"{\"error_code\":-2}", -2},
        {"{\"other\":1}", std::nullopt},
        {"{\"error_code\":\"1\"}", std::nullopt},
        {"{\"error_code\":1.5}", std::nullopt},
        {"[1]", std::nullopt},
        {"", std::nullopt},
        {"{\"error_code\":1", std::nullopt},
    };
    for (const Case& c : cases) {
        VexoPb_Error entry;
        entry.set_error_code(-5);
        entry.set_error_detail(c.detail);
        EXPECT_EQ(RpcPairing::errorDetailSubCode(entry), c.code) << c.detail;
    }
}

} // namespace
