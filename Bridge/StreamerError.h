#pragma once

#include "Platform/Error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// An engine result code as an error value with a fixed case and text.
class StreamerError final {
public:
    static constexpr std::string_view domain = "StreamerError";

    enum class Case {
        unknown,
        unknownHandle,
        initLoggerFailed,
        initCaptureFailed,
        invalidWindowParam,
        invalidResolution,
        initAudioRendererFailed,
        initVideoRendererFailed,
        videoRenderFailed,
        initVideoEncoderFailed,
        initVideoDecoderFailed,
        initAudioEncoderFailed,
        initAudioDecoderFailed,
        audioDecodeFailed,
        audioEncodeFailed,
        videoDecodeFailed,
        videoEncodeFailed,
        invalidFormat,
        dx11InitFailed,
        sSLInitFailed,
        threadsStartFailed,
        createConnectionFactoryFailed,
        socketConnectFailed,
        emptyLoginResult,
        emptyControlResult,
        emptyICEServersResult,
        signalConnectFailed,
        createPeerConnectionFailed,
        createDataChannelFailed,
        createOfferFailed,
        sessionDescToSdpFailed,
        clientIDNotMatch,
        setLocalDescriptionFailed,
        setRemoteDescriptionFailed,
        createRemoteDescriptionFailed,
        candidateToSdpFailed,
        createAnswerFailed,
        createCandidateFailed,
        iceCandidateFailed,
        addCandidateFailed,
        noRemoteMediaStream,
        unknownVideoTrackName,
        sendControlDataFailed,
        mediaStreamPushFailed,
        mediaStreamRemoveFailed,
        connectionNotReady,
        dataChannelNotReady,
        hadBeenControlled,
        peerConnectionFailed,
        iceConnectionFailed,
        clearRoomSucceed,
        signalReconnectError,
    };

    // Nothing for 0 (success is no error); `unknown` carrying the code for a code without a case.
    [[nodiscard]] static std::optional<StreamerError> make(int32_t code);
    // The StreamerError an Error carries, if it is one.
    [[nodiscard]] static const StreamerError* from(const Error& error);

    [[nodiscard]] Case kind() const { return kind_; }
    [[nodiscard]] int32_t code() const { return code_; }
    // Looked up at each call: two cases show the localized network-error text.
    [[nodiscard]] std::string description() const;

    [[nodiscard]] Error toError() const;

private:
    StreamerError(Case kind, int32_t code) : kind_(kind), code_(code) {}

    Case kind_;
    int32_t code_;
};
