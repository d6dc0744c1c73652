// The session's pure models: statistics texts, the connection report, negotiation verdicts, screen models and
// their ordering, the tab strip, the resolution rules and the decoder capability.

#include "Common/Tools/ProtobufFileApi/PbApiError.h"
#include "Module/ControlDevice/Model/ConnectResolution.h"
#include "Module/ControlDevice/Model/ControlDecodeCapabilityModel.h"
#include "Module/ControlDevice/Model/ControlStateInfoModel.h"
#include "Module/ControlDevice/Model/ControlWindowTabModel.h"
#include "Module/ControlDevice/Model/NatInfoUpload.h"
#include "Module/ControlDevice/Model/NegotiateInfo.h"
#include "Module/ControlDevice/Model/ScreenSourceModel.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/UIStyleSheet/UIAdaptor.h"
#include "Resources/LocalizedTable.h"
#include "tests/support/GermanNumberLocale.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>

namespace {

using ::testing::ElementsAre;

const std::string kSpace = "\u2006";

ConnectionStats statsWith(ConnectionMediaStats media) {
    ConnectionStats stats;
    stats.media_streams = std::vector<ConnectionMediaStats>{media};
    return stats;
}

std::string detail(const ControlStateInfoModel& model, std::string_view key) {
    auto found = model.detailInfo.find(LocalizedTable::text(key));
    return found == model.detailInfo.end() ? "<none>" : found->second;
}

TEST(ControlStateInfoModel, DelayTextsRoundUpAndCapOnTheValueBeforeRounding) {
    struct Case {
        double currentDelay;
        int32_t frameTotalDelay;
        std::string currentText;
        double currentNum;
        std::string frameText;
    };
    const Case cases[] = {
        {998.2, 999, "999" + kSpace + "ms", 999, "999" + kSpace + "ms"},
        {999, 1000, "999" + kSpace + "ms", 999, "999+" + kSpace + "ms"},
        {999.01, 0, "999+" + kSpace + "ms", 1000, "0" + kSpace + "ms"},
        {std::numeric_limits<double>::quiet_NaN(), 5, "0" + kSpace + "ms", 0, "5" + kSpace + "ms"},
    };
    for (const auto& c : cases) {
        ControlStateInfoModel model;
        ConnectionMediaStats media;
        media.currentDelay = c.currentDelay;
        media.frameTotalDelay = c.frameTotalDelay;
        model.update(statsWith(media));
        EXPECT_EQ(model.currentDelay, c.currentText) << c.currentDelay;
        EXPECT_EQ(model.currentDelayNum, c.currentNum) << c.currentDelay;
        EXPECT_EQ(model.frameTotalDelay, c.frameText) << c.frameTotalDelay;
        EXPECT_EQ(detail(model, "Control.RemoteInfo.frameLatency"), c.frameText);
    }
}

TEST(ControlStateInfoModel, BandwidthStepsArePowersOf1024AndStayInMbpsAtTheTop) {
    ControlStateInfoModel model;
    EXPECT_EQ(model.bandwidthText(512), "512.0" + kSpace + "bps");
    EXPECT_EQ(model.bandwidthText(1023), "1023.0" + kSpace + "bps");
    EXPECT_EQ(model.bandwidthText(1024), "1.0" + kSpace + "Kbps");
    EXPECT_EQ(model.bandwidthText(2048), "2.0" + kSpace + "Kbps");
    EXPECT_EQ(model.bandwidthText(3145728), "3.0" + kSpace + "Mbps");
    EXPECT_EQ(model.bandwidthText(2147483648.0), "2048.0" + kSpace + "Mbps");
}

TEST(ControlStateInfoModel, TextsKeepThePointUnderAGermanLocale) {
    const GermanNumberLocale german;
    ASSERT_TRUE(german.active());
    ControlStateInfoModel model;
    EXPECT_EQ(model.bandwidthText(663552), "648.0" + kSpace + "Kbps");
    ConnectionMediaStats media;
    media.bandWidth = 663552;
    media.currentDelay = 12.5;
    media.currentPacketsLostRate = 0.0125;
    model.update(statsWith(media));
    EXPECT_EQ(model.currentDelay, "13" + kSpace + "ms");
    EXPECT_EQ(detail(model, "Control.RemoteInfo.bandWidth"), "648.0" + kSpace + "Kbps");
    EXPECT_EQ(detail(model, "Control.RemoteInfo.packageLost"), "1.3%");
}

TEST(ControlStateInfoModel, LossRoundsHalvesAwayFromZero) {
    for (const auto& [rate, percent, text] :
         {std::tuple{0.0125, 1.3, "1.3%"}, std::tuple{0.01234, 1.2, "1.2%"}, std::tuple{0.0, 0.0, "0.0%"}}) {
        ControlStateInfoModel model;
        ConnectionMediaStats media;
        media.currentPacketsLostRate = rate;
        model.update(statsWith(media));
        EXPECT_DOUBLE_EQ(model.lostRate, percent) << rate;
        EXPECT_EQ(detail(model, "Control.RemoteInfo.packageLost"), text) << rate;
    }
}

TEST(ControlStateInfoModel, AReportWithoutStreamsGivesZerosAndUnknowns) {
    ControlStateInfoModel model;
    ConnectionStats stats;
    stats.media_streams = std::vector<ConnectionMediaStats>{};
    model.update(stats);
    const std::string unknown = LocalizedTable::text("Control.RemoteInfo.unknown");
    EXPECT_EQ(model.currentDelayNum, 0);
    EXPECT_EQ(model.currentDelay, "0" + kSpace + "ms");
    EXPECT_EQ(model.frameTotalDelay, "0" + kSpace + "ms");
    EXPECT_EQ(detail(model, "Control.RemoteInfo.frame"), "1");
    EXPECT_EQ(detail(model, "Control.RemoteInfo.bandWidth"), "0.0" + kSpace + "bps");
    EXPECT_EQ(detail(model, "Control.RemoteInfo.packageLost"), "0.0%");
    for (auto key : {"Control.RemoteInfo.encoderDecoder", "Control.RemoteInfo.codec", "Control.RemoteInfo.capture",
                     "Control.RemoteInfo.EncryptionChannel", "Control.RemoteInfo.clientIp"})
        EXPECT_EQ(detail(model, key), unknown) << key;
}

TEST(ControlStateInfoModel, ChannelAndCodersAreNamedFromTheReport) {
    struct Case {
        std::optional<std::string> protocol;
        std::optional<std::string> candidate;
        std::string expected;
    };
    const std::string unknown = LocalizedTable::text("Control.RemoteInfo.unknown");
    const Case cases[] = {{"udp", "Relay", "UDP relay"},
                          {"udp", "host", "UDP P2P"},
                          {"udp", "unknown", unknown},
                          {std::nullopt, "host", unknown}};
    for (const auto& c : cases) {
        ControlStateInfoModel model;
        ConnectionMediaStats media;
        media.encoder = "hardware";
        media.decoder = "vt";
        ConnectionStats stats = statsWith(media);
        stats.protocol = c.protocol;
        stats.candidateType = c.candidate;
        model.update(stats);
        EXPECT_EQ(detail(model, "Control.RemoteInfo.EncryptionChannel"), c.expected);
        EXPECT_EQ(detail(model, "Control.RemoteInfo.encoderDecoder"),
                  LocalizedTable::text("Control.RemoteInfo.hardwareEncoder") + "/" + unknown);
    }
}

TEST(NatInfoUpload, TwentyOneParametersInOrderWithTheBareChangeList) {
    NatInfoUpload report;
    report.webRTCInfos = {{"type", "host"}};
    auto params = report.eventParams();
    std::vector<std::string> keys;
    for (const auto& p : params)
        keys.push_back(p.key.rawValue);
    EXPECT_THAT(keys, ElementsAre("nat_info", "connection_info", "connection_duration", "p2p_success_timestamp",
                                  "packets_lost", "packets_received", "packets_lost_rate", "average_delay", "max_delay",
                                  "average_fps", "has_p2p_connection", "selected_connetion_change_times",
                                  "recently_selected_connetion_change_info", "inter_frame_delay_variance",
                                  "decoder_impl", "decoder", "codec", "capture_impl", "encoder_impl", "encoder",
                                  "current_delay_ms_interval"));
    EXPECT_EQ(*params[12].value.text(), "[]");
    EXPECT_EQ(*params[1].value.text(), R"({"type":"host"})");
    EXPECT_EQ(*params[3].value.integer(), -1);

    for (int i = 0; i < 6; ++i)
        report.appendPathChange({"new" + std::to_string(i), "old", i == 5 ? std::optional<int64_t>() : i});
    params = report.eventParams();
    const std::string list = *params[12].value.text();
    EXPECT_EQ(list.front(), '[');
    EXPECT_EQ(list.find("new0"), std::string::npos);
    EXPECT_NE(list.find(R"({"selected_connection_qos_info":"new5","old_selected_connection_qos_info":"old"})"),
              std::string::npos);
}

NegotiateInfo negotiation(std::vector<NegotiateMaxFrameQuality> entries, std::vector<int32_t> localHdr = {0},
                          std::vector<int32_t> remoteHdr = {0}) {
    NegotiateInfo info;
    for (int32_t hdr : localHdr)
        info.localMaxFpsInfos.push_back({0, 60, 0, hdr});
    for (int32_t hdr : remoteHdr)
        info.maxFpsInfos.push_back({0, 60, 0, hdr});
    info.maxFrameQualityInfos = std::move(entries);
    return info;
}

TEST(NegotiateInfo, VerdictsOfTheThreeChecks) {
    using S = NegotiateInfoSupportResult;
    using C = ColorSettingType;
    using Q = FrameQualityType;
    using H = HDRSettingType;
    enum class Check { quality, color, hdr };
    struct Case {
        const char* name;
        Check check;
        NegotiateInfo info;
        NegotiateInfoMatchInput input;
        S expected;
    };
    const Case cases[] = {
        {"hdr off always fits", Check::hdr, negotiation({}), {C::trueColor, Q::hd, H::close}, S::support},
        {"normal colour always fits", Check::color, negotiation({}), {C::normal, Q::hd, H::open}, S::support},
        {"true colour without hdr: give hdr up",
         Check::color,
         negotiation({{3, 4, 8, 0}}),
         {C::trueColor, Q::hd, H::open},
         S::closeHDR},
        {"true colour entry too low",
         Check::color,
         negotiation({{3, 2, 8, 0}}),
         {C::trueColor, Q::hd, H::open},
         S::controllerNotSupport},
        {"hdr without true colour",
         Check::hdr,
         negotiation({{1, 4, 10, 0}}),
         {C::trueColor, Q::hd, H::open},
         S::closeColor},
        {"hdr, remote displays cannot",
         Check::hdr,
         negotiation({{1, 4, 10, 0}}, {0}, {1}),
         {C::trueColor, Q::hd, H::open},
         S::controlledNotSupport},
        {"hdr, no local display",
         Check::hdr,
         negotiation({{1, 4, 10, 0}}, {}),
         {C::normal, Q::hd, H::open},
         S::controllerNotSupport},
        {"true colour refused here",
         Check::color,
         negotiation({{3, 4, 8, -1}}),
         {C::trueColor, Q::hd, H::close},
         S::controllerNotSupport},
        {"true colour refused there",
         Check::color,
         negotiation({{3, 4, 8, -2}}),
         {C::trueColor, Q::hd, H::close},
         S::controlledNotSupport},
        {"automatic asks nothing",
         Check::quality,
         negotiation({{1, 0, 8, 0}}),
         {C::normal, Q::automatic, H::close},
         S::support},
        {"only a negative result refuses quality",
         Check::quality,
         negotiation({{1, 4, 8, 5}}),
         {C::normal, Q::bluray, H::close},
         S::support},
        {"quality too high",
         Check::quality,
         negotiation({{1, 3, 8, 0}}),
         {C::normal, Q::bluray, H::close},
         S::notMatchFrameQuality},
        {"black and white hdr",
         Check::hdr,
         negotiation({{1, 4, 10, 0}}),
         {C::blackWhite, Q::hd, H::open},
         S::notSupport},
        {"black and white hdr entry",
         Check::hdr,
         negotiation({{4, 4, 10, 0}}),
         {C::blackWhite, Q::hd, H::open},
         S::support},
    };
    for (const auto& c : cases) {
        const S result = c.check == Check::quality ? c.info.supportFrameQuality(c.input)
                         : c.check == Check::color ? c.info.supportColor(c.input)
                                                   : c.info.supportHDR(c.input);
        EXPECT_EQ(describe(result), describe(c.expected)) << c.name;
    }
}

TEST(NegotiateInfo, DecodingNeedsEveryKeyAndReasonsNameTheirTexts) {
    EXPECT_TRUE(NegotiateInfo::decode(
        R"({"remote_display_info":[{"id":1,"fps":60,"type":0,"hdr":0}],"local_display_info":[],)"
        R"("frame_quality_capability":[{"chroma_sampling":1,"max_frame_quality":4,"bit_depth":8,"result":0}]})"));
    EXPECT_FALSE(NegotiateInfo::decode(R"({"remote_display_info":[],"local_display_info":[]})"));
    EXPECT_FALSE(NegotiateInfo::decode(
        R"({"remote_display_info":[],"local_display_info":[],)"
        R"("frame_quality_capability":[{"chroma_sampling":1,"max_frame_quality":4.5,"bit_depth":8,"result":0}]})"));

    EXPECT_FALSE(NegotiateInfo::colorNotSupportReason(NegotiateInfoSupportResult::support));
    const auto question = NegotiateInfo::colorNotSupportReason(NegotiateInfoSupportResult::closeHDR);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->confirm, LocalizedTable::text("Control.Menu.NegotiateInfo.Color.Close.HDR.confirm"));
    const auto refusal = NegotiateInfo::hdrNotSupportReason(NegotiateInfoSupportResult::closeHDR);
    ASSERT_TRUE(refusal);
    EXPECT_FALSE(refusal->title);
    EXPECT_EQ(refusal->message, LocalizedTable::text("Control.Menu.NegotiateInfo.HDR.Not.Controlled.support"));
}

VexoPb_Screen peerScreen(int32_t id, int32_t width, int32_t height,
                         vexo_pb::ScreenType type = vexo_pb::ScreenType_Physics, std::string name = {}) {
    VexoPb_Screen screen;
    screen.set_id(id);
    screen.set_fps(60);
    screen.set_screen_type(type);
    screen.set_display_name(std::move(name));
    screen.mutable_current_resolution()->set_width(width);
    screen.mutable_current_resolution()->set_height(height);
    return screen;
}

TEST(ScreenSourceModel, APeersListIsBounded) {
    ScreenSourceModel model;
    VexoPb_Screen screen = peerScreen(7, 1920, 1080, vexo_pb::ScreenType(9), std::string(70, 'x') + "é");
    for (int i = 0; i < 80; ++i) {
        auto* size = screen.add_resolutions();
        size->set_width(i % 10 == 0 ? 0 : 1000 + i);
        size->set_height(i % 10 == 0 ? 0 : 700 + i);
    }
    model.update(screen);
    EXPECT_EQ(model.screenType, ScreenSourceModelScreenType::physics);
    EXPECT_EQ(model.displayName, std::string(64, 'x'));
    ASSERT_TRUE(model.resolutions);
    EXPECT_EQ(model.resolutions->size(), ScreenSourceModel::kMaxOfferedSizes);
    EXPECT_EQ(model.resolutions->front(), (ScreenSize{1001, 701}));
    EXPECT_EQ(std::make_pair(model.configWidth, model.configHeight), std::make_pair(1920, 1080));

    // An empty list keeps the last one.
    model.update(peerScreen(7, 1280, 720));
    EXPECT_EQ(model.resolutions->size(), ScreenSourceModel::kMaxOfferedSizes);
}

TEST(ScreenSourceModel, TheTwoMessagesOfTheSettings) {
    ScreenSourceModel model;
    model.screenId = 3;
    model.fps = 45;
    model.frameQuality = 6;
    model.maxCustomBitrate = 30;
    model.configFlag = ScreenSourceModelConfigFlag::color;
    model.color = ColorSettingType::trueColor;
    const auto request = model.captureSettingRequest();
    EXPECT_EQ(request.frame_quality(), vexo_pb::VideoQuality_Custom);
    EXPECT_EQ(request.max_custom_bitrate(), 30000000);
    EXPECT_EQ(request.fps(), vexo_pb::FPS_60);
    EXPECT_EQ(request.chorma_format(), vexo_pb::ChromaFormat_444);
    const auto config = model.captureConfig();
    EXPECT_EQ(config.config_flag(), -10);
    EXPECT_EQ(config.frame_quality(), VexoPb_CaptureConfig::QUALITY_Auto);

    model.frameQuality = 1;
    EXPECT_EQ(model.captureSettingRequest().frame_quality(), vexo_pb::VideoQuality_Auto);
    EXPECT_EQ(model.captureSettingRequest().max_custom_bitrate(), 0);
}

std::shared_ptr<ScreenSourceModel> screenModel(int32_t id, ScreenSourceModelScreenType type, std::string name = {},
                                               std::optional<int> number = std::nullopt) {
    auto model = std::make_shared<ScreenSourceModel>();
    model->screenId = id;
    model->screenType = type;
    model->displayName = std::move(name);
    model->screenNumber = number;
    return model;
}

std::vector<std::string> titles(const ControlStreamerModel::Screens& screens) {
    std::vector<std::string> all;
    for (const auto& s : screens)
        all.push_back(s->displayName);
    return all;
}

TEST(ScreenOrdering, KnownScreensKeepPlaceAndNumberAndNewOnesTakeTheFreeNumbers) {
    using T = ScreenSourceModelScreenType;
    const std::string display = LocalizedTable::text("Screen.Display.name");
    const std::string virtualName = LocalizedTable::text("Screen.Virtual.name");
    const ControlStreamerModel::Screens previous{screenModel(1, T::physics, display + "1", 1),
                                                 screenModel(2, T::physics, display + "3", 3)};
    const ControlStreamerModel::Screens fresh{screenModel(2, T::physics, "B"), screenModel(1, T::physics, "A"),
                                              screenModel(3, T::physics, "C"), screenModel(4, T::physics),
                                              screenModel(1, T::virtualScreen, "V")};
    // Screen 1 turned virtual is a new screen; the physical 1 is the one that keeps its place.
    auto ordered = ControlStreamerModel::orderScreenList({fresh[0], fresh[1], fresh[2], fresh[3]}, previous);
    EXPECT_THAT(titles(ordered), ElementsAre(display + "1", display + "3", display + "2 (C)", display + "4"));

    const ControlStreamerModel::Screens changedType{screenModel(1, T::virtualScreen, "V")};
    EXPECT_THAT(titles(ControlStreamerModel::orderScreenList(changedType, previous)), ElementsAre(virtualName + "1"));

    ControlStreamerModel::Screens six{screenModel(10, T::physics),       screenModel(11, T::physics),
                                      screenModel(12, T::virtualScreen), screenModel(13, T::physics),
                                      screenModel(14, T::physics),       screenModel(15, T::super, "All")};
    ordered = ControlStreamerModel::orderScreenList(six, {});
    ASSERT_EQ(ordered.size(), 5u);
    EXPECT_EQ(ordered.front()->displayName, "All");
    EXPECT_EQ(ordered.back()->screenId, 14);
}

TEST(VirtualScreenCreation, OnlyTheDevicesRefusalIsShownWithItsCode) {
    using Result = Promise<VexoPb_RpcResponse>::Result;
    const auto answer = [](int32_t code) {
        VexoPb_RpcResponse response;
        response.mutable_create_virtual_display_rsp()->set_error_code(code);
        return Result(std::in_place_index<0>, response);
    };
    const auto withCode = [](const char* code) {
        return LocalizedTable::formatted("Control.Virtual.Display.Error.Toast.message", code);
    };
    struct Case {
        const char* name;
        Result result;
        std::optional<std::string> toast;
    };
    const std::vector<Case> cases{
        {"created", answer(0), std::nullopt},
        {"refused by the device", answer(3), withCode("3")},
        {"another answer", Result(std::in_place_index<0>, VexoPb_RpcResponse()), std::nullopt},
        // Calls that got no answer are only logged.
        {"no answer in time", Result(std::in_place_index<1>, PbApiError::requestTimeout({}).toError()), std::nullopt},
        {"the device too old", Result(std::in_place_index<1>, PbApiError::noncompatibilityFeature({}).toError()),
         std::nullopt},
        {"no service error", Result(std::in_place_index<1>, Error("promise", 1, "abandoned")), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ControlStreamerModel::virtualDisplayCreateFailureText(c.result), c.toast) << c.name;
}

TEST(ControlWindowTabModel, TabsMoveBetweenShownAndClosedAndSameScreensSkipTheRebuild) {
    ControlWindowTabModel tabs;
    auto cell = [](int32_t id, std::string name) {
        auto model = std::make_shared<WindowTabCellModel>();
        model->screenModel->screenId = id;
        model->screenModel->displayName = std::move(name);
        return model;
    };
    tabs.cellModels = {cell(1, "A"), cell(2, "B"), cell(1, "A again")};
    tabs.showingCellModels = tabs.cellModels;
    tabs.hideTab(1);
    ASSERT_EQ(tabs.showingCellModels.size(), 1u);
    EXPECT_EQ(tabs.hiddenCellModels.size(), 2u);
    tabs.showTab(1);
    EXPECT_EQ(tabs.showingCellModels.size(), 3u);
    EXPECT_TRUE(tabs.hiddenCellModels.empty());

    auto a = screenModel(1, ScreenSourceModelScreenType::physics, "A");
    a->width = 4000;
    auto b = screenModel(2, ScreenSourceModelScreenType::physics, "B");
    auto again = screenModel(1, ScreenSourceModelScreenType::physics, "A again");
    EXPECT_TRUE(tabs.isSameScreens({a, b, again}));
    EXPECT_FALSE(tabs.isSameScreens({a, b}));
    b->displayName = "B2";
    EXPECT_FALSE(tabs.isSameScreens({a, b, again}));
}

ConnectResolution::Screen retinaScreen(double topInset = 0) {
    ConnectResolution::Screen screen;
    screen.facts.frame = {1440, 900};
    screen.facts.safeAreaTopInset = topInset;
    screen.facts.menuBarHeight = 24;
    screen.facts.menuBarVisible = true;
    screen.backingScaleFactor = 2;
    screen.maximumFramesPerSecond = 120;
    return screen;
}

TEST(ConnectResolution, FollowLocalAndTheMenuFilter) {
    UIAdaptor::resetForTesting();
    (void)UIAdaptor::getCanUseScreenSize(retinaScreen().facts);
    const auto plain = retinaScreen();
    EXPECT_EQ(ConnectResolution::getFollowLocalHopeResolution(plain), (ConnectResolution::Size{2880, 1800}));
    EXPECT_FALSE(ConnectResolution::isValidResolution({2880, 1752}, plain));
    EXPECT_TRUE(ConnectResolution::isValidResolution({2880, 1800}, plain));

    const auto notch = retinaScreen(32);
    EXPECT_TRUE(ConnectResolution::isValidResolution({2880, 1752}, notch));
    EXPECT_EQ(ConnectResolution::getFollowLocalHopeResolution(notch), (ConnectResolution::Size{2880, 1752}));
    UIAdaptor::resetForTesting();
}

TEST(ConnectResolution, WhatAResolutionChangeAsksFor) {
    using Size = ConnectResolution::Size;
    const std::vector<Size> offered{{1920, 1080}};
    struct Case {
        std::optional<Size> saved;
        Size init;
        bool screen;
        std::optional<std::vector<Size>> list;
        std::optional<Size> expected;
    };
    const Case cases[] = {
        {std::nullopt, {0, 0}, true, offered, std::nullopt},
        {Size{0, 0}, {0, 0}, true, offered, Size{2880, 1800}},
        {Size{0, 0}, {0, 0}, false, offered, std::nullopt},
        {Size{-1, -1}, {0, 0}, true, offered, std::nullopt},
        {Size{-1, -1}, {2560, 1440}, true, offered, Size{2560, 1440}},
        {Size{1920, 1080}, {0, 0}, true, offered, Size{1920, 1080}},
        {Size{1920, 1080}, {0, 0}, true, std::vector<Size>{{1920, 1200}}, std::nullopt},
        {Size{1920, 1080}, {0, 0}, true, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto screen = c.screen ? std::optional(retinaScreen()) : std::nullopt;
        EXPECT_EQ(ConnectResolution::getSendConfigResolution(c.saved, c.init, screen, c.list), c.expected);
    }
    EXPECT_EQ(ConnectResolution::getVirtualScreenInitSize(Size{-1, -1}, UserResolutionType::useFollowControled,
                                                          retinaScreen()),
              (Size{0, 0}));
    EXPECT_EQ(ConnectResolution::getVirtualScreenInitSize(std::nullopt, UserResolutionType::useCustom, std::nullopt),
              (Size{0, 0}));
    EXPECT_EQ(ConnectResolution::getVirtualScreenInitSize(Size{1280, 720}, UserResolutionType::useCustom, std::nullopt),
              (Size{1280, 720}));
}

TEST(ControlDecodeCapabilityModel, FourFourFourNeedsAKnownSize) {
    auto model =
        ControlDecodeCapabilityModel::decode(R"({"H264":[{"width":0,"height":0,"fps":60,"chroma_sampling":3}],)"
                                             R"("H265":[{"width":3840,"height":2160,"fps":0,"chroma_sampling":3}]})");
    ASSERT_TRUE(model);
    EXPECT_TRUE(decodeCapabilitySupports444(model->decodeH264, model->decodeH265));
    EXPECT_FALSE(decodeCapabilitySupports444(model->decodeH264, std::nullopt));
    EXPECT_FALSE(ControlDecodeCapabilityModel::decode(R"({"H264":[{"width":1,"height":1,"fps":60}]})"));
}

} // namespace
