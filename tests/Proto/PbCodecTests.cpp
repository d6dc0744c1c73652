// Decoding rules, unknown data, floats and the failure cases of the binary form.
#include "HexBytes.h"
#include "Proto/PbCodec.h"
#include "Proto/VexoPb.h"

#include <cmath>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <unordered_set>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FileDescriptor;

std::vector<const Descriptor*> allSchemaTypes() {
    std::vector<const Descriptor*> types;
    std::unordered_set<const FileDescriptor*> seen;
    std::vector<const FileDescriptor*> files{vexo_pb::Message::descriptor()->file()};
    while (!files.empty()) {
        const FileDescriptor* file = files.back();
        files.pop_back();
        if (!seen.insert(file).second) {
            continue;
        }
        for (int i = 0; i < file->dependency_count(); ++i) {
            files.push_back(file->dependency(i));
        }
        for (int i = 0; i < file->message_type_count(); ++i) {
            types.push_back(file->message_type(i));
        }
    }
    return types;
}

TEST(PbCodec, EveryTypeAtItsDefaultsEncodesToNothingAndDecodesFromNothing) {
    const auto types = allSchemaTypes();
    EXPECT_GT(types.size(), 100u);
    for (const Descriptor* type : types) {
        const google::protobuf::Message* prototype =
            google::protobuf::MessageFactory::generated_factory()->GetPrototype(type);
        ASSERT_NE(prototype, nullptr) << type->full_name();
        EXPECT_EQ(PbCodec::encode(*prototype), "") << type->full_name();
        std::unique_ptr<google::protobuf::Message> decoded(prototype->New());
        EXPECT_TRUE(PbCodec::decode("", *decoded)) << type->full_name();
        EXPECT_TRUE(PbEquality::equal(*decoded, *prototype)) << type->full_name();
    }
}

TEST(PbCodec, FullNamesCarryThePackage) {
    EXPECT_EQ(VexoPb_Message::descriptor()->full_name(), "vexo_pb.Message");
    EXPECT_EQ(VexoPb_SimpleAction::ActionType_descriptor()->full_name(), "vexo_pb.SimpleAction.ActionType");
    EXPECT_EQ(VexoPb_VideoQualitySettingReqeust::descriptor()->full_name(), "vexo_pb.VideoQualitySettingReqeust");
}

TEST(PbCodec, UnnamedEnumerationNumbersSurviveARoundTrip) {
    struct Case {
        const char* name;
        std::unique_ptr<google::protobuf::Message> message;
        const char* hex;
    };
    Case cases[] = {
        {"action 30", std::make_unique<VexoPb_SimpleAction>(), "08 1E"},
        {"negative action", std::make_unique<VexoPb_SimpleAction>(), "08 FF FF FF FF FF FF FF FF FF 01"},
        {"capture kind 4", std::make_unique<VexoPb_CaptureChange>(), "08 04"},
        {"file type 1", std::make_unique<VexoPb_FileEntry>(), "08 01"},
        {"quality 7", std::make_unique<VexoPb_ReportQosStats>(), "20 07"},
        {"transfer error 12", std::make_unique<VexoPb_FileOperationResult>(), "08 0C"},
        {"fps 5", std::make_unique<VexoPb_FpsSettingRequest>(), "08 05"},
        {"clipboard error 7", std::make_unique<VexoPb_ClipboardTextChangeResponse>(), "08 07"},
        {"state id 2", std::make_unique<VexoPb_QuerySystemState>(), "08 02"},
        {"metric 9 in a list", std::make_unique<VexoPb_SystemMetrics>(), "0A 03 01 09 02"},
    };
    for (auto& c : cases) {
        ASSERT_TRUE(PbCodec::decode(hexBytes(c.hex), *c.message)) << c.name;
        EXPECT_EQ(toHex(PbCodec::encode(*c.message)), toHex(hexBytes(c.hex))) << c.name;
    }
    VexoPb_SimpleAction action;
    ASSERT_TRUE(PbCodec::decode(hexBytes("08 1E"), action));
    EXPECT_EQ(action.action(), 30);
    EXPECT_FALSE(VexoPb_SimpleAction::ActionType_IsValid(action.action()));
    VexoPb_FileEntry entry;
    ASSERT_TRUE(PbCodec::decode(hexBytes("08 01"), entry));
    EXPECT_EQ(entry.entry_type(), 1);
}

TEST(PbCodec, TheFileTypeCasesAreListedInNumberOrder) {
    const auto* type = vexo_pb::FileType_descriptor();
    std::vector<int> numbers;
    for (int i = 0; i < type->value_count(); ++i) {
        numbers.push_back(type->value(i)->number());
    }
    EXPECT_EQ(numbers, (std::vector<int>{0, 2, 3, 4, 5}));
}

TEST(PbCodec, ALaterOneofMemberReplacesAnEarlierOne) {
    VexoPb_SimpleAction action;
    // feature_flag (4) with a level, then key_toggle (3)
    ASSERT_TRUE(PbCodec::decode(hexBytes("22 02 08 06 1A 02 08 01"), action));
    EXPECT_EQ(action.params_case(), VexoPb_SimpleAction::kKeyToggle);

    VexoPb_Message envelope;
    // case 3, then case 16
    ASSERT_TRUE(PbCodec::decode(hexBytes("1A 00 82 01 02 08 01"), envelope));
    EXPECT_EQ(envelope.which_case(), VexoPb_Message::kQuerySystemState);

    VexoPb_FileTransferFtpResponse response;
    // operation_result, then result
    ASSERT_TRUE(PbCodec::decode(hexBytes("2A 02 08 01 32 02 10 01"), response));
    EXPECT_EQ(response.which_case(), VexoPb_FileTransferFtpResponse::kResult);
    EXPECT_EQ(response.result().file_error(), vexo_pb::FT_SUCCEEDED);
}

TEST(PbCodec, TheSameOneofMemberTwiceIsMerged) {
    VexoPb_SimpleAction action;
    ASSERT_TRUE(PbCodec::decode(hexBytes("1A 02 08 01 1A 02 10 02"), action));
    EXPECT_EQ(action.key_toggle().key_type(), VexoPb_ActionKeyToggle::CAPS_LOCK);
    EXPECT_EQ(action.key_toggle().toggle(), VexoPb_ActionKeyToggle::ON);

    VexoPb_ClipboardRequest request;
    ASSERT_TRUE(PbCodec::decode(hexBytes("0A 04 0A 02 08 0D 0A 04 0A 02 08 01"), request));
    ASSERT_EQ(request.format_list().formats_size(), 2);
    EXPECT_EQ(request.format_list().formats(0).id(), 13u);
    EXPECT_EQ(request.format_list().formats(1).id(), 1u);

    VexoPb_InputEvent input;
    // type 1 with one point, then type 2 with another point
    ASSERT_TRUE(PbCodec::decode(hexBytes("0A 06 08 01 12 02 08 05 0A 06 08 02 12 02 08 06"), input));
    EXPECT_EQ(input.touch_event().event_type(), VexoPb_TouchEvent::TOUCH_POINT_MOVE);
    ASSERT_EQ(input.touch_event().touch_points_size(), 2);
    EXPECT_EQ(input.touch_event().touch_points(1).id(), 6u);
}

TEST(PbCodec, PackedAndUnpackedRepeatedIntegersDecodeAlike) {
    VexoPb_DpiScale packed;
    VexoPb_DpiScale unpacked;
    ASSERT_TRUE(PbCodec::decode(hexBytes("1A 02 64 7D"), packed));
    ASSERT_TRUE(PbCodec::decode(hexBytes("18 64 18 7D"), unpacked));
    EXPECT_EQ(packed, unpacked);

    VexoPb_RemoveVirtualDisplayRequest mixed;
    ASSERT_TRUE(PbCodec::decode(hexBytes("08 01 0A 02 02 03 08 04"), mixed));
    EXPECT_EQ(std::vector<int>(mixed.screen_id().begin(), mixed.screen_id().end()), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(toHex(PbCodec::encode(mixed)), "0A 04 01 02 03 04");
}

TEST(PbCodec, UnknownFieldsAreKeptComparedAndWrittenBackAfterTheKnownOnes) {
    VexoPb_Message envelope;
    // field 24 (varint 5) before case 3
    ASSERT_TRUE(PbCodec::decode(hexBytes("C0 01 05 1A 00"), envelope));
    EXPECT_EQ(envelope.which_case(), VexoPb_Message::kSimpleAction);
    EXPECT_EQ(toHex(PbCodec::encode(envelope)), "1A 00 C0 01 05");

    VexoPb_Message without;
    without.mutable_simple_action();
    EXPECT_NE(envelope, without);

    VexoPb_RpcRequest request;
    // field 16 holds no case
    ASSERT_TRUE(PbCodec::decode(hexBytes("82 01 00"), request));
    EXPECT_EQ(request.which_case(), VexoPb_RpcRequest::WHICH_NOT_SET);
    EXPECT_EQ(toHex(PbCodec::encode(request)), "82 01 00");

    VexoPb_ClipboardDataBlock block;
    ASSERT_TRUE(PbCodec::decode(hexBytes("0A 01 6B 48 07"), block));
    EXPECT_EQ(toHex(PbCodec::encode(block)), "0A 01 6B 48 07");
    VexoPb_ClipboardDataBlock plain;
    ASSERT_TRUE(PbCodec::decode(hexBytes("0A 01 6B"), plain));
    EXPECT_NE(block, plain);
}

TEST(PbCodec, AFieldWithAnotherWireTypeIsKeptAsUnknown) {
    VexoPb_FileRename rename;
    ASSERT_TRUE(PbCodec::decode(hexBytes("0A 01 61 10 05"), rename));
    EXPECT_EQ(rename.path(), "a");
    EXPECT_EQ(rename.new_name(), "");
    EXPECT_EQ(toHex(PbCodec::encode(rename)), "0A 01 61 10 05");
}

TEST(PbCodec, QuitSuperScreenRequestKeepsEverythingAsUnknown) {
    VexoPb_QuitSuperScreenRequest request;
    const std::string input = hexBytes("08 01 12 02 68 69 1D 00 00 80 3F");
    ASSERT_TRUE(PbCodec::decode(input, request));
    EXPECT_EQ(PbCodec::encode(request), input);
}

TEST(PbCodec, InvalidInputFailsAsAWhole) {
    struct Case {
        const char* name;
        const char* hex;
    };
    const Case cases[] = {
        {"length past the end", "AA 01 05 08"},
        {"varint of eleven bytes", "08 FF FF FF FF FF FF FF FF FF FF 01"},
        {"varint cut short", "08 FF"},
        {"field number 0", "00 01"},
        {"invalid UTF-8 deep inside", "AA 01 09 4A 07 0A 05 0A 03 12 01 FF"},
        {"UTF-8 surrogate in a string", "22 05 12 03 ED A0 80"},
        {"end group without start", "0C"},
    };
    for (const Case& c : cases) {
        VexoPb_Message envelope;
        envelope.set_seq(9);
        EXPECT_FALSE(PbCodec::decode(hexBytes(c.hex), envelope)) << c.name;
        EXPECT_EQ(envelope.seq(), 0) << c.name << ": a failed decode leaves nothing behind";
        EXPECT_FALSE(PbCodec::decode<VexoPb_Message>(hexBytes(c.hex)).has_value()) << c.name;
    }
}

TEST(PbCodec, BytesFieldsTakeAnyBytesButStringsOnlyUtf8) {
    VexoPb_RomMessage rom;
    ASSERT_TRUE(PbCodec::decode(hexBytes("22 02 FF FE"), rom));
    EXPECT_EQ(rom.byte_value(), hexBytes("FF FE"));
    EXPECT_FALSE(PbCodec::decode(hexBytes("0A 02 FF FE"), rom));
}

TEST(PbCodec, NestingIsLimitedToOneHundredLevels) {
    auto nestedGroups = [](int depth) {
        // Unknown groups of field 24 nest without limit on the wire.
        std::string bytes;
        for (int i = 0; i < depth; ++i) {
            bytes += hexBytes("C3 01");
        }
        for (int i = 0; i < depth; ++i) {
            bytes += hexBytes("C4 01");
        }
        return bytes;
    };
    VexoPb_Message envelope;
    EXPECT_TRUE(PbCodec::decode(nestedGroups(50), envelope));
    EXPECT_FALSE(PbCodec::decode(nestedGroups(150), envelope));
}

TEST(PbCodec, NegativeZeroIsLeftOutLikeZeroAndNanIsWritten) {
    VexoPb_TouchEventPoint point;
    point.set_x(-0.0f);
    EXPECT_EQ(PbCodec::encode(point), "");
    EXPECT_TRUE(std::signbit(point.x())) << "encoding leaves the value itself alone";

    VexoPb_TouchEventPoint decoded;
    ASSERT_TRUE(PbCodec::decode(hexBytes("15 00 00 00 80"), decoded));
    EXPECT_EQ(decoded.x(), 0.0f);
    EXPECT_EQ(PbCodec::encode(decoded), "");

    point.set_x(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(PbCodec::encode(point).substr(0, 1), hexBytes("15"));

    VexoPb_CursorShape cursor;
    cursor.set_coordinate_x_scale(-0.0);
    cursor.set_coordinate_y_scale(std::nan(""));
    EXPECT_EQ(PbCodec::encode(cursor).substr(0, 1), hexBytes("41"));

    // deep inside an envelope, next to fields that stay
    VexoPb_Message envelope;
    envelope.set_seq(3);
    auto* screen = envelope.mutable_screens()->add_screens();
    screen->set_id(2);
    screen->set_dpr(-0.0);
    EXPECT_EQ(toHex(PbCodec::encode(envelope)), "08 03 3A 04 0A 02 08 02");
}

TEST(PbCodec, EqualMapsEncodeAlike) {
    VexoPb_BexaSetting a;
    VexoPb_BexaSetting b;
    for (int i = 0; i < 30; ++i) {
        (*a.mutable_map_key_value())["k" + std::to_string(i)] = "v";
        (*b.mutable_map_key_value())["k" + std::to_string(29 - i)] = "v";
    }
    EXPECT_EQ(PbCodec::encode(a), PbCodec::encode(b));
}

TEST(PbCodec, BlocksOfTheLargestSizeRoundTrip) {
    VexoPb_Message envelope;
    auto* block = envelope.mutable_rpc_request()->mutable_file_transfer_ftp_request()->mutable_file_block();
    block->mutable_id()->set_task_id(7);
    block->mutable_id()->set_file_index(1);
    std::string data(204800, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>(i * 31);
    }
    block->set_data(data);
    const auto decoded = PbCodec::decode<VexoPb_Message>(PbCodec::encode(envelope));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->rpc_request().file_transfer_ftp_request().file_block().data(), data);
}

} // namespace
