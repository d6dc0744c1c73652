// Wire bytes that peers rely on, built field by field and checked both ways: encoding gives exactly these bytes,
// and decoding them gives the same message back.
#include "HexBytes.h"
#include "Proto/PbCodec.h"
#include "Proto/VexoPb.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <ostream>

namespace {

using MessagePtr = std::shared_ptr<google::protobuf::Message>;

struct Golden {
    const char* name;
    std::function<MessagePtr()> build;
    const char* hex;
};

template <class T, class Fill> std::function<MessagePtr()> make(Fill fill) {
    return [fill] {
        auto message = std::make_shared<T>();
        fill(*message);
        return MessagePtr(message);
    };
}

VexoPb_FeatureFlag ownLevels() {
    VexoPb_FeatureFlag flag;
    flag.set_ff_capture_setting(6);
    flag.set_ff_simple_action(2);
    flag.set_ff_system_metrics(1);
    flag.set_ff_private_screen(3);
    flag.set_ff_file_transfer_ftp(2);
    flag.set_ff_file_transfer_ftp2(2);
    flag.set_ff_clipboard(2);
    flag.set_ff_qos_stat(1);
    return flag;
}

VexoPb_Message capsLock(VexoPb_ActionKeyToggle::Toggle toggle) {
    VexoPb_Message envelope;
    auto* action = envelope.mutable_simple_action();
    action->set_action(VexoPb_SimpleAction::ACTION_TYPE_KEY_TOGGLE);
    action->mutable_key_toggle()->set_key_type(VexoPb_ActionKeyToggle::CAPS_LOCK);
    action->mutable_key_toggle()->set_toggle(toggle);
    return envelope;
}

VexoPb_ClipboardFormat format(uint32_t id, const std::string& name) {
    VexoPb_ClipboardFormat f;
    f.set_id(id);
    f.set_name(name);
    return f;
}

const std::vector<Golden>& goldens() {
    static const std::vector<Golden> table = {
        {"caps lock on", [] { return std::make_shared<VexoPb_Message>(capsLock(VexoPb_ActionKeyToggle::ON)); },
         "1A 08 08 0B 1A 04 08 01 10 02"},
        {"caps lock off", [] { return std::make_shared<VexoPb_Message>(capsLock(VexoPb_ActionKeyToggle::OFF)); },
         "1A 08 08 0B 1A 04 08 01 10 01"},
        {"own feature levels", [] { return std::make_shared<VexoPb_FeatureFlag>(ownLevels()); },
         "08 06 10 02 18 01 20 03 30 02 38 02 40 02 48 01"},
        {"echo request", make<VexoPb_SimpleAction>([](auto& a) { *a.mutable_feature_flag() = ownLevels(); }),
         "22 10 08 06 10 02 18 01 20 03 30 02 38 02 40 02 48 01"},
        {"empty feature levels still written", make<VexoPb_SimpleAction>([](auto& a) { a.mutable_feature_flag(); }),
         "22 00"},
        {"auto lock on", make<VexoPb_SimpleAction>([](auto& a) {
             a.set_action(VexoPb_SimpleAction::ACTION_TYPE_SET_AUTO_LOCK);
             a.set_value(2);
         }),
         "08 13 28 02"},
        {"oneof value 0 written", make<VexoPb_SimpleAction>([](auto& a) { a.set_value(0); }), "28 00"},
        {"rpc request id 5 quit super screen", make<VexoPb_RpcRequest>([](auto& r) {
             r.mutable_request_header()->set_request_id(5);
             r.mutable_quit_super_screen();
         }),
         "0A 02 08 05 72 00"},
        {"rpc answer id 5 quit super screen", make<VexoPb_RpcResponse>([](auto& r) {
             r.mutable_response_header()->set_request_id(5);
             r.mutable_quit_super_screen()->set_error_code(0);
         }),
         "0A 02 08 05 52 00"},
        {"header id 0 and no case", make<VexoPb_RpcRequest>([](auto& r) { r.mutable_request_header(); }), "0A 00"},
        {"privacy screen on", make<VexoPb_RpcRequest>([](auto& r) {
             r.mutable_request_header()->set_request_id(1);
             r.mutable_private_screen_setting()->set_enable(true);
         }),
         "0A 02 08 01 3A 02 08 01"},
        {"privacy screen answer", make<VexoPb_RpcResponse>([](auto& r) {
             r.mutable_response_header()->set_request_id(1);
             r.mutable_private_screen_setting();
         }),
         "0A 02 08 01 1A 00"},
        {"envelope case 21 empty", make<VexoPb_Message>([](auto& m) { m.mutable_rpc_request(); }), "AA 01 00"},
        {"clipboard format 13", [] { return std::make_shared<VexoPb_ClipboardFormat>(format(13, "")); }, "08 0D"},
        {"clipboard format html", [] { return std::make_shared<VexoPb_ClipboardFormat>(format(3434, "HTML Format")); },
         "08 EA 1A 12 0B \"HTML Format\""},
        {"format list request", make<VexoPb_ClipboardRequest>([](auto& r) {
             *r.mutable_format_list()->add_formats() = format(13, "");
             *r.mutable_format_list()->add_formats() = format(3434, "HTML Format");
         }),
         "0A 16 0A 02 08 0D 0A 10 08 EA 1A 12 0B \"HTML Format\""},
        {"empty format list answer", make<VexoPb_ClipboardResponse>([](auto& r) { r.mutable_format_list_response(); }),
         "0A 00"},
        {"data confirm", make<VexoPb_ClipboardFormatDataConfirm>([](auto& c) {
             c.set_err(vexo_pb::CB_SUCCEEDED);
             c.set_block_key("k");
             c.set_block_count(3);
         }),
         "08 01 12 01 6B 18 03"},
        {"contents request", make<VexoPb_ClipboardFileContentsRequest>([](auto& r) {
             r.set_task_id(7);
             r.set_flags(2);
             r.set_pos_offset(358400);
             r.set_requested_len(358400);
         }),
         "08 07 18 02 20 80 F0 15 28 80 F0 15"},
        {"failed contents answer", make<VexoPb_ClipboardFileContentsResponse>([](auto& r) {
             r.set_task_id(7);
             r.set_err(vexo_pb::CB_FAILED);
         }),
         "08 07 18 02"},
        {"file descriptor", make<VexoPb_ClipboardFileDescriptor>([](auto& d) {
             d.set_file_name("a/b.txt");
             d.set_file_attributes(128);
             d.set_last_write_time(300);
             d.set_file_size(5);
         }),
         "0A 07 \"a/b.txt\" 10 80 01 18 AC 02 20 05"},
        {"negative block id", make<VexoPb_ClipboardDataBlock>([](auto& b) { b.set_block_id(-1); }),
         "10 FF FF FF FF FF FF FF FF FF 01"},
        {"read dir root", make<VexoPb_ReadDir>([](auto& r) {
             r.mutable_id()->set_task_id(1);
             r.set_path(":/");
         }),
         "0A 02 08 01 12 02 3A 2F"},
        {"listing with empty id", make<VexoPb_FileDirectory>([](auto& d) { d.mutable_id(); }), "0A 00"},
        {"file index -1", make<VexoPb_TaskId>([](auto& t) { t.set_file_index(-1); }),
         "10 FF FF FF FF FF FF FF FF FF 01"},
        {"read dir in its envelope", make<VexoPb_FileTransferFtpRequest>([](auto& r) {
             r.mutable_read_dir()->mutable_id()->set_task_id(1);
             r.mutable_read_dir()->set_path(":/");
         }),
         "52 08 0A 02 08 01 12 02 3A 2F"},
        {"read dir in an rpc request", make<VexoPb_RpcRequest>([](auto& r) {
             r.mutable_request_header()->set_request_id(1);
             auto* readDir = r.mutable_file_transfer_ftp_request()->mutable_read_dir();
             readDir->mutable_id()->set_task_id(1);
             readDir->set_path(":/");
         }),
         "0A 02 08 01 42 0A 52 08 0A 02 08 01 12 02 3A 2F"},
        {"empty clear send temp", make<VexoPb_FileTransferFtpRequest>([](auto& r) { r.mutable_clear_send_temp(); }),
         "62 00"},
        {"receive request id", make<VexoPb_FileTransferReceiveRequest>([](auto& r) {
             r.mutable_id()->set_task_id(5);
             r.mutable_id()->set_file_index(-1);
         }),
         "0A 0D 08 05 10 FF FF FF FF FF FF FF FF FF 01"},
        {"send request id", make<VexoPb_FileTransferSendRequest>([](auto& r) {
             r.mutable_id()->set_task_id(3);
             r.mutable_id()->set_file_index(1);
         }),
         "0A 04 08 03 10 01"},
        {"resolution 1920x1080", make<VexoPb_ScreenResolution>([](auto& r) {
             r.set_width(1920);
             r.set_height(1080);
         }),
         "08 80 0F 10 B8 08"},
        {"resolution 3024x1964", make<VexoPb_ScreenResolution>([](auto& r) {
             r.set_width(3024);
             r.set_height(1964);
         }),
         "08 D0 17 10 AC 0F"},
        {"resolution width -1", make<VexoPb_ScreenResolution>([](auto& r) { r.set_width(-1); }),
         "08 FF FF FF FF FF FF FF FF FF 01"},
        {"screen with empty current resolution", make<VexoPb_Screen>([](auto& s) { s.mutable_current_resolution(); }),
         "22 00"},
        {"packed dpis", make<VexoPb_DpiScale>([](auto& d) {
             d.add_dpis(100);
             d.add_dpis(125);
         }),
         "1A 02 64 7D"},
        {"dpr 2.0", make<VexoPb_Screen>([](auto& s) { s.set_dpr(2.0); }), "41 00 00 00 00 00 00 00 40"},
        {"capture change none",
         make<VexoPb_CaptureChange>([](auto& c) { c.set_capture_type(VexoPb_CaptureChange::CT_NONE); }), "08 63"},
        {"error code -4", make<VexoPb_ReportError>([](auto& e) { e.set_error_code(-4); }),
         "10 FC FF FF FF FF FF FF FF FF 01"},
        {"largest probe bps",
         make<VexoPb_ReportQosStats>([](auto& q) { q.set_probe_bps(std::numeric_limits<uint64_t>::max()); }),
         "18 FF FF FF FF FF FF FF FF FF 01"},
        {"config flag -10", make<VexoPb_CaptureConfig>([](auto& c) { c.set_config_flag(-10); }),
         "40 F6 FF FF FF FF FF FF FF FF 01"},
        {"metrics question", make<VexoPb_SystemMetrics>([](auto& m) {
             m.add_metrics(VexoPb_SystemMetrics::METRIC_GENERAL);
             m.add_metrics(VexoPb_SystemMetrics::METRIC_SETTING);
         }),
         "0A 02 01 02"},
        {"empty setting metric still written", make<VexoPb_SystemMetrics>([](auto& m) { m.mutable_setting(); }),
         "22 00"},
        {"decoder entry", make<VexoPb_DecoderCap>([](auto& d) {
             d.set_fps(60);
             d.set_codec_type(vexo_pb::CodecType_H265);
             d.set_resolution_width(3840);
             d.set_resolution_height(2160);
             d.set_chroma_format(vexo_pb::ChromaFormat_420);
         }),
         "08 3C 10 02 18 80 1E 20 F0 10 28 01"},
        {"virtual display mode", make<VexoPb_VirtualDisplayMode>([](auto& m) {
             m.set_width(2560);
             m.set_height(1600);
             m.set_vsync(60);
         }),
         "08 80 14 10 C0 0C 18 3C"},
        {"connect type value -1", make<VexoPb_ConnectOptions>([](auto& o) { o.set_type_value(-1); }),
         "10 FF FF FF FF FF FF FF FF FF 01"},
        {"capture setting fps 60", make<VexoPb_CaptureSettingRequest>([](auto& r) { r.set_fps(vexo_pb::FPS_60); }),
         "08 02"},
        {"custom bitrate 500 Mbps",
         make<VexoPb_CaptureSettingRequest>([](auto& r) { r.set_max_custom_bitrate(500000000); }), "40 80 CA B5 EE 01"},
        {"remove virtual display 3", make<VexoPb_RemoveVirtualDisplayRequest>([](auto& r) { r.add_screen_id(3); }),
         "0A 01 03"},
        {"remove virtual display -1", make<VexoPb_RemoveVirtualDisplayRequest>([](auto& r) { r.add_screen_id(-1); }),
         "0A 0A FF FF FF FF FF FF FF FF FF 01"},
        {"error entry -5", make<VexoPb_Error>([](auto& e) { e.set_error_code(-5); }),
         "08 FB FF FF FF FF FF FF FF FF 01"},
        {"default error entry still written", make<VexoPb_CaptureSettingResponse>([](auto& r) { r.add_errors(); }),
         "0A 00"},
        {"lock state query",
         make<VexoPb_QuerySystemState>([](auto& q) { q.set_id(VexoPb_QuerySystemState::SS_ID_SECURE_DESKTOP_STATE); }),
         "08 01"},
        {"empty lock state case", make<VexoPb_SystemStateChange>([](auto& s) { s.mutable_sd_state(); }), "0A 00"},
        {"locked with auto logon", make<VexoPb_SecureDesktopState>([](auto& s) {
             s.set_is_locked(true);
             s.set_is_support_auto_logon(true);
         }),
         "08 01 28 01"},
        {"cursor x scale 0.5", make<VexoPb_CursorShape>([](auto& c) { c.set_coordinate_x_scale(0.5); }),
         "39 00 00 00 00 00 00 E0 3F"},
        {"empty touch event case", make<VexoPb_InputEvent>([](auto& e) { e.mutable_touch_event(); }), "0A 00"},
        {"empty emulator control case", make<VexoPb_BexaOperate>([](auto& o) { o.mutable_control(); }), "12 00"},
        {"emulator indexes packed", make<VexoPb_BexaControl>([](auto& c) {
             c.add_list_vm_index(1);
             c.add_list_vm_index(2);
         }),
         "0A 02 01 02"},
        // The entry writes its key and value even when empty; a peer's shorter "22 00" decodes to the same entry.
        {"empty map entry written", make<VexoPb_BexaSetting>([](auto& s) { (*s.mutable_map_key_value())[""] = ""; }),
         "22 04 0A 00 12 00"},
        {"empty custom cpu element written",
         make<VexoPb_SettingRangePerformance>([](auto& p) { p.add_list_range_custom_cpu(""); }), "3A 00"},
        {"present empty range", make<VexoPb_SettingRangeResolution>([](auto& r) { r.mutable_range_resolution_dpi(); }),
         "5A 00"},
    };
    return table;
}

void PrintTo(const Golden& golden, std::ostream* out) {
    *out << golden.name;
}

class GoldenBytes : public testing::TestWithParam<Golden> {};

TEST_P(GoldenBytes, EncodesExactlyAndDecodesBack) {
    const Golden& golden = GetParam();
    const MessagePtr built = golden.build();
    const std::string expected = hexBytes(golden.hex);

    EXPECT_EQ(toHex(PbCodec::encode(*built)), toHex(expected));

    std::unique_ptr<google::protobuf::Message> decoded(built->New());
    ASSERT_TRUE(PbCodec::decode(expected, *decoded));
    EXPECT_TRUE(PbEquality::equal(*decoded, *built)) << decoded->ShortDebugString();
    EXPECT_EQ(toHex(PbCodec::encode(*decoded)), toHex(expected));
}

INSTANTIATE_TEST_SUITE_P(Proto, GoldenBytes, testing::ValuesIn(goldens()), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c != '\0'; ++c) {
        name.push_back(std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
    }
    return name;
});

} // namespace
