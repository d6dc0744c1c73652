#include "HexBytes.h"
#include "Platform/Clock.h"
#include "Proto/PbCodec.h"
#include "Proto/PbSequenceStamper.h"
#include "Proto/ReceivedPacket.h"
#include "Proto/SessionMessages.h"
#include "Proto/VexoPb.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr double kWallTime = 1767225600.75;

std::string varint(uint64_t value) {
    std::string out;
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
    return out;
}

const std::string kTimestampField = hexBytes("10") + varint(1767225600);
const char* const kOwnLevels = "08 06 10 02 18 01 20 03 30 02 38 02 40 02 48 01";

TEST(PbSequenceStamper, CountsFromZeroAndStampsWholeSeconds) {
    PbSequenceStamper stamper;
    VexoPb_Message first = SessionMessages::echoRequest();
    stamper.stamp(first, kWallTime);
    EXPECT_EQ(first.seq(), 0);
    EXPECT_EQ(first.timestamp(), 1767225600);
    EXPECT_EQ(toHex(PbCodec::encode(first)),
              toHex(kTimestampField + hexBytes(std::string("1A 12 22 10 ") + kOwnLevels)));

    VexoPb_Message query = SessionMessages::lockStateQuery();
    for (int i = 0; i < 4; ++i) {
        stamper.stamp(query, kWallTime);
    }
    stamper.stamp(query, kWallTime);
    EXPECT_EQ(toHex(PbCodec::encode(query)), toHex(hexBytes("08 05") + kTimestampField + hexBytes("82 01 02 08 01")));
    EXPECT_EQ(stamper.sentPbSeq(), 6);
}

TEST(PbSequenceStamper, WrapsToZeroAfterTheLargestSequenceNumber) {
    PbSequenceStamper stamper(PbSequenceStamper::kLargestSeq);
    VexoPb_Message last = SessionMessages::simpleAction(VexoPb_SimpleAction::ACTION_TYPE_QUIT_CAPTURE);
    stamper.stamp(last, 0);
    EXPECT_EQ(toHex(PbCodec::encode(last)).substr(0, 29), "08 FE FF FF FF FF FF FF FF 7F");

    VexoPb_Message next = SessionMessages::simpleAction(VexoPb_SimpleAction::ACTION_TYPE_QUIT_CAPTURE);
    stamper.stamp(next, 0);
    EXPECT_EQ(next.seq(), 0);
    EXPECT_EQ(toHex(PbCodec::encode(next)), "1A 02 08 15");
    EXPECT_EQ(stamper.sentPbSeq(), 1);
}

TEST(PbSequenceStamper, ReplacesEarlierStampsAndKeepsTheRest) {
    VexoPb_Message envelope;
    ASSERT_TRUE(PbCodec::decode(hexBytes("08 09 10 09 82 01 02 08 01 C0 01 05"), envelope));
    PbSequenceStamper stamper(2);
    stamper.stamp(envelope, 5.9);
    EXPECT_EQ(toHex(PbCodec::encode(envelope)), "08 02 10 05 82 01 02 08 01 C0 01 05");
}

TEST(PbSequenceStamper, TakesTheTimeFromTheDispatchClock) {
    PbSequenceStamper stamper;
    VexoPb_Message envelope;
    testLoop().advance(10.5);
    stamper.stamp(envelope);
    EXPECT_EQ(envelope.timestamp(), static_cast<int64_t>(Clock::current().wallTime()));
}

TEST(SessionMessages, EchoResponseRepeatsTheRequestSequence) {
    PbSequenceStamper stamper(3);
    VexoPb_Message response = SessionMessages::echoResponse(7);
    stamper.stamp(response, kWallTime);
    EXPECT_EQ(toHex(PbCodec::encode(response)),
              toHex(hexBytes("08 03") + kTimestampField +
                    hexBytes(std::string("1A 1F 08 01 12 09 7B 22 73 65 71 22 3A 37 7D 22 10 ") + kOwnLevels)));
    EXPECT_EQ(SessionMessages::echoResponseArgs(0), "{\"seq\":0}");
    EXPECT_EQ(SessionMessages::echoResponseArgs(-5), "{\"seq\":-5}");
}

TEST(SessionMessages, CapsLockTravelsUnstamped) {
    EXPECT_EQ(toHex(PbCodec::encode(SessionMessages::capsLockToggle(true))), "1A 08 08 0B 1A 04 08 01 10 02");
    EXPECT_EQ(toHex(PbCodec::encode(SessionMessages::capsLockToggle(false))), "1A 08 08 0B 1A 04 08 01 10 01");
}

TEST(SessionMessages, AutoLockAndPlainActions) {
    EXPECT_EQ(toHex(PbCodec::encode(SessionMessages::setAutoLock(true).simple_action())), "08 13 28 02");
    EXPECT_EQ(toHex(PbCodec::encode(SessionMessages::setAutoLock(false).simple_action())), "08 13 28 01");
    const auto mute = SessionMessages::simpleAction(VexoPb_SimpleAction::ACTION_TYPE_MUTE_SYSTEM);
    EXPECT_EQ(toHex(PbCodec::encode(mute)), "1A 02 08 0E");
}

TEST(SessionMessages, UnlockPasswordIsAJsonString) {
    const auto unlock = SessionMessages::autoUnlock("p\"a\\s/s\n\xC3\xA9");
    EXPECT_EQ(unlock.simple_action().action(), VexoPb_SimpleAction::ACTION_TYPE_AUTO_UNLOCK_SYSTEM);
    EXPECT_EQ(unlock.simple_action().args(), "{\"key\":\"p\\\"a\\\\s/s\\n\xC3\xA9\"}");
    EXPECT_EQ(unlock.simple_action().params_case(), VexoPb_SimpleAction::PARAMS_NOT_SET);
}

TEST(SessionMessages, LaunchNeedsIdentifierNameAndPath) {
    const auto launch = SessionMessages::launchApp("d1", "Notes", "C:/notes.exe");
    ASSERT_TRUE(launch.has_value());
    EXPECT_EQ(toHex(PbCodec::encode(launch->launch_app())), toHex(hexBytes("0A 02 \"d1\" 12 05 \"Notes\" 1A 0C "
                                                                           "\"C:/notes.exe\"")));
    EXPECT_FALSE(SessionMessages::launchApp(std::nullopt, "Notes", "C:/notes.exe").has_value());
    EXPECT_FALSE(SessionMessages::launchApp("d1", std::nullopt, "C:/notes.exe").has_value());
    EXPECT_FALSE(SessionMessages::launchApp("d1", "Notes", std::nullopt).has_value());
}

TEST(SessionMessages, QuestionsAfterTheHandshake) {
    EXPECT_EQ(toHex(PbCodec::encode(SessionMessages::metricsQuestion())), "6A 04 0A 02 01 02");
    EXPECT_EQ(toHex(PbCodec::encode(SessionMessages::lockStateQuery())), "82 01 02 08 01");
}

TEST(ReceivedPacket, EnvelopeFirstTextOtherwise) {
    struct Case {
        const char* name;
        std::string bytes;
        bool envelope;
        bool text;
    };
    const Case cases[] = {
        {"empty packet", "", true, false},
        {"caps lock envelope", hexBytes("1A 08 08 0B 1A 04 08 01 10 02"), true, false},
        {"short plain text that decodes as unknown fields", "hi", true, true},
        {"input JSON", "{\"type\":1,\"x\":100,\"y\":200}", false, true},
        {"neither envelope nor UTF-8", hexBytes("FF FF"), false, false},
        {"unknown fields, not UTF-8", hexBytes("C0 01 FF 01"), true, false},
    };
    for (const Case& c : cases) {
        const ReceivedPacket packet = ReceivedPacket::classify(c.bytes);
        EXPECT_EQ(packet.envelope.has_value(), c.envelope) << c.name;
        EXPECT_EQ(packet.text.has_value(), c.text) << c.name;
        if (packet.text) {
            EXPECT_EQ(*packet.text, c.bytes) << c.name;
        }
    }
    const ReceivedPacket caps = ReceivedPacket::classify(hexBytes("1A 08 08 0B 1A 04 08 01 10 02"));
    EXPECT_EQ(caps.envelope->simple_action().key_toggle().toggle(), VexoPb_ActionKeyToggle::ON);
}

} // namespace
