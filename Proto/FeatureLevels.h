#pragma once

#include "Proto/VexoPbFwd.h"

#include <cstdint>

// The feature levels one side announces in the echo handshake, with the checks this program makes before it uses
// a feature of the controlled device. Default-constructed levels are all 0: every check fails, as it must while
// the peer's levels are unknown. A level the schema does not name (7, or 3 for the privacy screen) passes every
// check for a lower one; a negative level fails them all.
struct FeatureLevels final {
    int32_t captureSetting = 0;
    int32_t simpleAction = 0;
    int32_t systemMetrics = 0;
    int32_t privateScreen = 0;
    int32_t updateAcquire = 0;
    int32_t fileTransferFtp = 0;
    int32_t fileTransferFtp2 = 0;
    int32_t clipboard = 0;
    int32_t qosStat = 0;
    int32_t bexaControl = 0;
    int32_t virtualMouseDevice = 0;

    // This program's own levels, sent with every echo request and response; they never change.
    [[nodiscard]] static FeatureLevels own();
    [[nodiscard]] static FeatureLevels fromFlag(const VexoPb_FeatureFlag& flag);
    // An echo response whose parameter is not the feature levels counts as all levels 0.
    [[nodiscard]] static FeatureLevels fromEchoResponse(const VexoPb_SimpleAction& response);
    [[nodiscard]] VexoPb_FeatureFlag toFlag() const;

    // Capture changes go as the capture-setting request of the RPC envelope instead of the older configuration.
    [[nodiscard]] bool captureSettingRequests() const { return captureSetting >= 1; }
    [[nodiscard]] bool followRemoteResolution() const { return captureSetting >= 2; }
    [[nodiscard]] bool colourChange() const { return captureSetting >= 3; }
    [[nodiscard]] bool customBitrate() const { return captureSetting >= 4; }
    [[nodiscard]] bool displayScale() const { return captureSetting >= 5; }
    [[nodiscard]] bool followLocalResolution() const { return captureSetting >= 5; }
    [[nodiscard]] bool addVirtualScreen() const { return captureSetting >= 5; }
    // The connection details take the encoder and capture names from the quality reports only below level 5.
    [[nodiscard]] bool encoderNamesFromQosReports() const { return captureSetting <= 4; }
    [[nodiscard]] bool hdr() const { return captureSetting >= 6; }

    [[nodiscard]] bool autoLock() const { return simpleAction >= 2; }
    [[nodiscard]] bool muting() const { return systemMetrics >= 1; }
    [[nodiscard]] bool privateScreenSetting() const { return systemMetrics >= 3; }

    [[nodiscard]] bool fileTransferRequests() const { return fileTransferFtp >= 1; }
    [[nodiscard]] bool compressedLists() const { return fileTransferFtp >= 2; }
    [[nodiscard]] bool resumableTransfers() const { return fileTransferFtp2 >= 1; }
    // Upload blocks go on the file channel, 0.002 s after the channel took the previous one.
    [[nodiscard]] bool speedyUploads() const { return fileTransferFtp2 >= 2; }

    // At 0 clipboard text travels as plain text outside any envelope.
    [[nodiscard]] bool clipboardProtocol() const { return clipboard >= 1; }
    [[nodiscard]] bool clipboardFiles() const { return clipboard >= 2; }
    [[nodiscard]] int maxClipboardOperations() const { return clipboardFiles() ? 5 : 1; }

    // Poor-connection tips follow the cause the engine reports instead of the session's own samples.
    [[nodiscard]] bool qosStatTips() const { return qosStat >= 1; }

    friend bool operator==(const FeatureLevels&, const FeatureLevels&) = default;
};
