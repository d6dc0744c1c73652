#include "HexBytes.h"
#include "Proto/FeatureLevels.h"
#include "Proto/PbCodec.h"
#include "Proto/VexoPb.h"

#include <gtest/gtest.h>

namespace {

TEST(FeatureLevels, OwnLevelsEncodeAsThePeerExpects) {
    EXPECT_EQ(toHex(PbCodec::encode(FeatureLevels::own().toFlag())), "08 06 10 02 18 01 20 03 30 02 38 02 40 02 48 01");
}

TEST(FeatureLevels, UnknownLevelsFailEveryCheck) {
    const FeatureLevels unknown;
    EXPECT_FALSE(unknown.captureSettingRequests());
    EXPECT_FALSE(unknown.privateScreenSetting());
    EXPECT_FALSE(unknown.fileTransferRequests());
    EXPECT_FALSE(unknown.clipboardProtocol());
    EXPECT_TRUE(unknown.encoderNamesFromQosReports());
    EXPECT_EQ(unknown.maxClipboardOperations(), 1);
}

TEST(FeatureLevels, EchoResponseWithoutLevelsCountsAsZero) {
    VexoPb_SimpleAction response;
    response.set_action(VexoPb_SimpleAction::ACTION_TYPE_ECHO_RESPONSE);
    response.set_value(6);
    EXPECT_EQ(FeatureLevels::fromEchoResponse(response), FeatureLevels{});
    *response.mutable_feature_flag() = FeatureLevels::own().toFlag();
    EXPECT_EQ(FeatureLevels::fromEchoResponse(response), FeatureLevels::own());
}

TEST(FeatureLevels, CaptureSettingLevelsUnlockFeaturesInSteps) {
    struct Row {
        int level;
        bool rpc, followRemote, colour, bitrate, scale, hdr, qosNames;
    };
    const Row rows[] = {
        {-1, false, false, false, false, false, false, true}, {0, false, false, false, false, false, false, true},
        {1, true, false, false, false, false, false, true},   {2, true, true, false, false, false, false, true},
        {3, true, true, true, false, false, false, true},     {4, true, true, true, true, false, false, true},
        {5, true, true, true, true, true, false, false},      {6, true, true, true, true, true, true, false},
        {7, true, true, true, true, true, true, false},
    };
    for (const Row& row : rows) {
        FeatureLevels levels;
        levels.captureSetting = row.level;
        EXPECT_EQ(levels.captureSettingRequests(), row.rpc) << row.level;
        EXPECT_EQ(levels.followRemoteResolution(), row.followRemote) << row.level;
        EXPECT_EQ(levels.colourChange(), row.colour) << row.level;
        EXPECT_EQ(levels.customBitrate(), row.bitrate) << row.level;
        EXPECT_EQ(levels.displayScale(), row.scale) << row.level;
        EXPECT_EQ(levels.followLocalResolution(), row.scale) << row.level;
        EXPECT_EQ(levels.addVirtualScreen(), row.scale) << row.level;
        EXPECT_EQ(levels.hdr(), row.hdr) << row.level;
        EXPECT_EQ(levels.encoderNamesFromQosReports(), row.qosNames) << row.level;
    }
}

TEST(FeatureLevels, OtherAreasGateOnTheirOwnLevel) {
    FeatureLevels levels;
    levels.simpleAction = 1;
    levels.systemMetrics = 2;
    levels.fileTransferFtp = 1;
    levels.fileTransferFtp2 = 1;
    levels.clipboard = 3;
    levels.qosStat = 1;
    levels.privateScreen = 3; // not consulted for the privacy screen
    EXPECT_FALSE(levels.autoLock());
    EXPECT_TRUE(levels.muting());
    EXPECT_FALSE(levels.privateScreenSetting());
    EXPECT_TRUE(levels.fileTransferRequests());
    EXPECT_FALSE(levels.compressedLists());
    EXPECT_TRUE(levels.resumableTransfers());
    EXPECT_FALSE(levels.speedyUploads());
    EXPECT_TRUE(levels.clipboardFiles()) << "clipboard level 3 behaves as 2";
    EXPECT_EQ(levels.maxClipboardOperations(), 5);
    EXPECT_TRUE(levels.qosStatTips());

    levels.simpleAction = 2;
    levels.systemMetrics = 3;
    levels.fileTransferFtp = 2;
    levels.fileTransferFtp2 = 2;
    EXPECT_TRUE(levels.autoLock());
    EXPECT_TRUE(levels.privateScreenSetting());
    EXPECT_TRUE(levels.compressedLists());
    EXPECT_TRUE(levels.speedyUploads());
}

} // namespace
