#include "HexBytes.h"
#include "Proto/CaptureSettingsMapping.h"
#include "Proto/ConnectOptionsBuilder.h"
#include "Proto/PbCodec.h"
#include "Proto/VexoPb.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using M = CaptureSettingsMapping;

SavedVideoSettings autoAt(int frameLimit) {
    SavedVideoSettings settings;
    settings.frameLimit = frameLimit;
    settings.qualityLevel = 5;
    return settings;
}

TEST(CaptureSettingsMapping, AnUnlistedFrameLimitDiffersBetweenMessages) {
    struct Row {
        int limit;
        vexo_pb::FPS connect;
        vexo_pb::FPS setting;
        int config;
    };
    const Row rows[] = {
        {30, vexo_pb::FPS_30, vexo_pb::FPS_30, 0},  {60, vexo_pb::FPS_60, vexo_pb::FPS_60, 1},
        {90, vexo_pb::FPS_90, vexo_pb::FPS_90, 2},  {144, vexo_pb::FPS_144, vexo_pb::FPS_144, 3},
        {120, vexo_pb::FPS_30, vexo_pb::FPS_60, 1}, {0, vexo_pb::FPS_30, vexo_pb::FPS_60, 1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(M::connectFps(row.limit), row.connect) << row.limit;
        EXPECT_EQ(M::captureSettingFps(row.limit), row.setting) << row.limit;
        EXPECT_EQ(M::captureConfigFps(row.limit), row.config) << row.limit;
    }
}

TEST(CaptureSettingsMapping, QualityLevelsPerMessage) {
    struct Row {
        int level;
        int connect;
        int fileTransfer;
        int setting;
        int config;
    };
    // unknown, fast, general, HD, Blu-ray, auto, custom (without a valid bitrate), unnamed
    const Row rows[] = {
        {0, 5, 2, 5, 5}, {1, 5, 2, 5, 5}, {2, 2, 2, 2, 2}, {3, 3, 3, 3, 3},
        {4, 4, 4, 4, 4}, {5, 5, 5, 5, 5}, {6, 6, 2, 5, 5}, {9, 5, 2, 5, 5},
    };
    for (const Row& row : rows) {
        SavedVideoSettings settings;
        settings.qualityLevel = row.level;
        EXPECT_EQ(M::connectQuality(settings), row.connect) << row.level;
        EXPECT_EQ(M::fileTransferConnectQuality(row.level), row.fileTransfer) << row.level;
        EXPECT_EQ(M::captureSettingQuality(settings), row.setting) << row.level;
        EXPECT_EQ(M::captureConfigQuality(row.level), row.config) << row.level;
    }
}

TEST(CaptureSettingsMapping, CustomBitrateNeedsOneToFiveHundredMbps) {
    struct Row {
        bool on;
        std::optional<int> mbps;
        int32_t cap;
    };
    const Row rows[] = {
        {true, 500, 500000000}, {true, 1, 1000000},      {true, 0, 0},
        {true, 501, 0},         {true, std::nullopt, 0}, {false, 100, 0},
    };
    for (const Row& row : rows) {
        SavedVideoSettings settings;
        settings.qualityLevel = 3;
        settings.customBitrateOn = row.on;
        settings.customBitrateMbps = row.mbps;
        EXPECT_EQ(M::customBitrateCap(settings), row.cap);
        const auto expected = row.cap != 0 ? vexo_pb::VideoQuality_Custom : vexo_pb::VideoQuality_HD;
        EXPECT_EQ(M::connectQuality(settings), expected);
        EXPECT_EQ(M::captureSettingQuality(settings), expected);
    }
}

TEST(CaptureSettingsMapping, ResolutionChoices) {
    EXPECT_EQ(M::connectResolutionType(std::nullopt), vexo_pb::ChooseType_DEFAULT);
    EXPECT_EQ(M::captureSettingResolutionType(std::nullopt), vexo_pb::ChooseType_UNKNOWN);
    EXPECT_EQ(M::connectResolutionType(PixelSize{0, 0}), vexo_pb::ChooseType_FOLLOW_LOCAL);
    EXPECT_EQ(M::captureSettingResolutionType(PixelSize{-1, -1}), vexo_pb::ChooseType_FOLLOW_REMOTE);
    EXPECT_EQ(M::captureSettingResolutionType(PixelSize{1920, 1080}), vexo_pb::ChooseType_RESOLUTION);
    EXPECT_EQ(M::captureSettingResolutionType(PixelSize{-1, 0}), vexo_pb::ChooseType_RESOLUTION);
}

TEST(CaptureSettingsMapping, OlderConfigurationLeavesZeroesOut) {
    SavedVideoSettings settings = autoAt(30);
    const auto config = M::captureConfig(settings, 0, {0, 0}, CaptureConfigFlag::all);
    EXPECT_EQ(toHex(PbCodec::encode(config)), "08 01 18 05");

    settings.qualityLevel = 6;
    settings.customBitrateOn = true;
    settings.customBitrateMbps = 20;
    const auto colour = M::captureConfig(settings, 2, {1920, 1080}, CaptureConfigFlag::colour);
    EXPECT_EQ(colour.frame_quality(), VexoPb_CaptureConfig::QUALITY_Auto);
    EXPECT_EQ(colour.config_flag(), -10);
    EXPECT_EQ(colour.screen_id(), 2);
}

TEST(CaptureSettingsMapping, CaptureSettingRequestCarriesTheWholeConfiguration) {
    SavedVideoSettings settings = autoAt(60);
    EXPECT_EQ(toHex(PbCodec::encode(M::captureSettingRequest(settings, 0, {0, 0}, 0))), "08 02 10 05 38 01");

    settings.color = VideoColor::trueColor;
    settings.customBitrateOn = true;
    settings.customBitrateMbps = 500;
    settings.hdr = true;
    settings.cursorCapture = true;
    settings.resolution = SavedVideoSettings::kFollowRemote;
    const auto request = M::captureSettingRequest(settings, 3, {2560, 1440}, 125);
    EXPECT_EQ(request.frame_quality(), vexo_pb::VideoQuality_Custom);
    EXPECT_EQ(request.max_custom_bitrate(), 500000000);
    EXPECT_EQ(request.chorma_format(), vexo_pb::ChromaFormat_444);
    EXPECT_EQ(request.resolution_type(), vexo_pb::ChooseType_FOLLOW_REMOTE);
    EXPECT_EQ(request.dpi_scale(), 125);
    EXPECT_TRUE(request.enable_hdr());
    EXPECT_TRUE(request.cursor_capture());
    EXPECT_EQ(request.resolution_width(), 2560);
}

ConnectOptionsInput controlInput() {
    ConnectOptionsInput input;
    input.settings = autoAt(60);
    input.display = LocalDisplay{{2560, 1600}, 120};
    input.deviceId = "mac-1";
    input.connectType = vexo_pb::ControlConnectType_Normal;
    return input;
}

TEST(ConnectOptionsBuilder, CaptureParamsOfAnOrdinarySession) {
    const auto options = ConnectOptionsBuilder::control(controlInput());
    EXPECT_EQ(toHex(PbCodec::encode(options.capture_params())),
              "08 02 10 05 20 01 2A 06 08 80 14 10 C0 0C 32 00 38 01");
    EXPECT_EQ(options.capture_type(), VexoPb_ConnectOptions::CT_DESKTOP);
    EXPECT_EQ(options.type_value(), -1) << "no screen list yet";
    EXPECT_EQ(options.client_type(), vexo_pb::Client_MAC);
    EXPECT_EQ(options.device_id(), "mac-1");
    ASSERT_EQ(options.virtual_display_modes_size(), 1);
    EXPECT_EQ(toHex(PbCodec::encode(options.virtual_display_modes(0))), "08 80 14 10 C0 0C 18 78");
    EXPECT_EQ(options.virtual_display_init_resolution().width(), 2560);
}

TEST(ConnectOptionsBuilder, WithoutADisplay) {
    ConnectOptionsInput input = controlInput();
    input.display.reset();
    input.decoders = {{EngineDecoder::Codec::h264, 60, 1920, 1080, 1}};
    const auto options = ConnectOptionsBuilder::control(input);
    EXPECT_EQ(toHex(PbCodec::encode(options.capture_params())), "08 02 10 05 20 01 2A 00 32 00 38 01");
    EXPECT_EQ(options.decoder_cap_list_size(), 0);
    EXPECT_EQ(options.virtual_display_modes_size(), 0);
    EXPECT_TRUE(options.has_virtual_display_init_resolution());
    EXPECT_EQ(options.virtual_display_init_resolution().width(), 0);
}

TEST(ConnectOptionsBuilder, DecodersH265FirstWithTheEngineValues) {
    ConnectOptionsInput input = controlInput();
    input.decoders = {
        {EngineDecoder::Codec::h264, 60, 1920, 1080, 1},
        {EngineDecoder::Codec::h265, 0, 3840, 2160, 7},
        {EngineDecoder::Codec::h264, 30, int64_t{1} << 40, -(int64_t{1} << 40), 1},
        {EngineDecoder::Codec::h265, 60, 3840, 2160, 1},
    };
    const auto options = ConnectOptionsBuilder::control(input);
    ASSERT_EQ(options.decoder_cap_list_size(), 4);
    EXPECT_EQ(options.decoder_cap_list(0).codec_type(), vexo_pb::CodecType_H265);
    EXPECT_EQ(options.decoder_cap_list(0).fps(), 120) << "below 1: the display's highest refresh rate";
    EXPECT_EQ(options.decoder_cap_list(0).chroma_format(), 7) << "an unnamed chroma number passes through";
    EXPECT_EQ(toHex(PbCodec::encode(options.decoder_cap_list(1))), "08 3C 10 02 18 80 1E 20 F0 10 28 01");
    EXPECT_EQ(options.decoder_cap_list(2).codec_type(), vexo_pb::CodecType_H264);
    EXPECT_EQ(options.decoder_cap_list(2).fps(), 60);
    EXPECT_EQ(options.decoder_cap_list(3).resolution_width(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(options.decoder_cap_list(3).resolution_height(), std::numeric_limits<int32_t>::min());
}

TEST(ConnectOptionsBuilder, SavedResolutionChoices) {
    struct Row {
        std::optional<PixelSize> saved;
        vexo_pb::ChooseResolutionType type;
        PixelSize chosen;
        PixelSize initial;
    };
    const Row rows[] = {
        {std::nullopt, vexo_pb::ChooseType_DEFAULT, {0, 0}, {2560, 1600}},
        {PixelSize{0, 0}, vexo_pb::ChooseType_FOLLOW_LOCAL, {0, 0}, {2560, 1600}},
        {PixelSize{-1, -1}, vexo_pb::ChooseType_FOLLOW_REMOTE, {0, 0}, {0, 0}},
        {PixelSize{1920, 1080}, vexo_pb::ChooseType_RESOLUTION, {1920, 1080}, {1920, 1080}},
    };
    for (const Row& row : rows) {
        ConnectOptionsInput input = controlInput();
        input.settings->resolution = row.saved;
        const auto options = ConnectOptionsBuilder::control(input);
        const auto& params = options.capture_params();
        EXPECT_EQ(params.choose_resolution_type(), row.type);
        EXPECT_TRUE(params.has_choose_resolution());
        EXPECT_EQ(params.choose_resolution().width(), row.chosen.width);
        EXPECT_EQ(params.choose_resolution().height(), row.chosen.height);
        EXPECT_EQ(options.virtual_display_init_resolution().width(), row.initial.width);
        EXPECT_EQ(options.virtual_display_init_resolution().height(), row.initial.height);
    }
}

TEST(ConnectOptionsBuilder, ColourBitrateAndHdr) {
    ConnectOptionsInput input = controlInput();
    input.settings->color = VideoColor::trueColor;
    input.settings->customBitrateOn = true;
    input.settings->customBitrateMbps = 500;
    input.settings->hdr = true;
    input.settings->cursorCapture = true;
    input.lastScreenId = 4;
    input.connectType = vexo_pb::ControlConnectType_Assistance;
    const auto options = ConnectOptionsBuilder::control(input);
    EXPECT_EQ(options.capture_params().video_quality(), vexo_pb::VideoQuality_Custom);
    EXPECT_EQ(options.capture_params().max_custom_bitrate(), 500000000);
    EXPECT_EQ(options.capture_params().chroma_format(), vexo_pb::ChromaFormat_444);
    EXPECT_TRUE(options.capture_params().enable_hdr());
    EXPECT_TRUE(options.capture_params().cursor_capture());
    EXPECT_EQ(options.type_value(), 4);
    EXPECT_EQ(options.control_connect_type(), vexo_pb::ControlConnectType_Assistance);
}

TEST(ConnectOptionsBuilder, WithoutAConnectionManager) {
    ConnectOptionsInput input = controlInput();
    input.settings.reset();
    const auto params = ConnectOptionsBuilder::control(input).capture_params();
    EXPECT_EQ(toHex(PbCodec::encode(params)), "08 01 10 05 2A 00 32 00 38 01");
    EXPECT_EQ(ConnectOptionsBuilder::fileTransfer(input).capture_params().video_quality(),
              vexo_pb::VideoQuality_General);
}

TEST(ConnectOptionsBuilder, FileTransferSession) {
    ConnectOptionsInput input = controlInput();
    input.settings->qualityLevel = 2;
    input.settings->color = VideoColor::trueColor;
    input.settings->hdr = true;
    input.lastScreenId = 3;
    input.connectType = vexo_pb::ControlConnectType_Assistance;
    input.decoders = {{EngineDecoder::Codec::h264, 60, 1920, 1080, 1}};
    const auto options = ConnectOptionsBuilder::fileTransfer(input);
    const std::string bytes = PbCodec::encode(options);
    EXPECT_EQ(toHex(bytes.substr(0, 3)), "08 05 1A") << "capture type 5 and no field 2";
    EXPECT_EQ(options.control_connect_type(), vexo_pb::ControlConnectType_Normal);
    EXPECT_EQ(options.capture_params().video_quality(), vexo_pb::VideoQuality_General);
    EXPECT_EQ(options.capture_params().chroma_format(), vexo_pb::ChromaFormat_UNKNOWN);
    EXPECT_FALSE(options.capture_params().enable_hdr());
    ASSERT_EQ(options.decoder_cap_list_size(), 1);
    EXPECT_EQ(options.decoder_cap_list(0).chroma_format(), vexo_pb::ChromaFormat_UNKNOWN);
}

TEST(LocalDisplay, FollowedSizeUsesTheUsableAreaUnderAnInset) {
    EXPECT_EQ(LocalDisplay::followedSize(1512, 982, 1512, 945, false, 2), (PixelSize{3024, 1964}));
    EXPECT_EQ(LocalDisplay::followedSize(1512, 982, 1512, 945, true, 2), (PixelSize{3024, 1890}));
    EXPECT_EQ(LocalDisplay::followedSize(1e12, 10, 0, 0, false, 1).width, std::numeric_limits<int32_t>::max());
}

} // namespace
