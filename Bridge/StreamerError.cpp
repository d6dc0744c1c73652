#include "Bridge/StreamerError.h"

#include "Resources/Localizable.h"

#include <array>

namespace {

struct Entry {
    int32_t code;
    StreamerError::Case kind;
    std::string_view text;
};

using C = StreamerError::Case;

// An empty text stands for the localized network-error text.
constexpr std::array<Entry, 51> kEntries = {{
    {1, C::unknownHandle, "unknownHandle"},
    {2, C::initLoggerFailed, "initLoggerFailed"},
    {3, C::initCaptureFailed, "initCaptureFailed"},
    {4, C::invalidWindowParam, "invalidWindowParam"},
    {5, C::invalidResolution, "invalidResolution"},
    {6, C::initAudioRendererFailed, "initAudioRendererFailed"},
    {7, C::initVideoRendererFailed, "initVideoRendererFailed"},
    {8, C::videoRenderFailed, "videoRenderFailed"},
    {9, C::initVideoEncoderFailed, "initVideoEncoderFailed"},
    {10, C::initVideoDecoderFailed, "initVideoDecoderFailed"},
    {11, C::initAudioEncoderFailed, "initAudioEncoderFailed"},
    {12, C::initAudioDecoderFailed, "initAudioDecoderFailed"},
    {13, C::audioDecodeFailed, "audioDecodeFailed"},
    {14, C::audioEncodeFailed, "audioEncodeFailed"},
    {15, C::videoDecodeFailed, "videoDecodeFailed"},
    {16, C::videoEncodeFailed, "videoEncodeFailed"},
    {17, C::invalidFormat, "invalidFormat"},
    {18, C::dx11InitFailed, "dx11InitFailed"},
    {1000, C::sSLInitFailed, "sSLInitFailed"},
    {1001, C::threadsStartFailed, "threadsStartFailed"},
    {1002, C::createConnectionFactoryFailed, "createConnectionFactoryFailed"},
    {2000, C::socketConnectFailed, "socketConnectFailed"},
    {2001, C::emptyLoginResult, "emptyLoginResult"},
    {2002, C::emptyControlResult, "emptyControlResult"},
    {2003, C::emptyICEServersResult, "emptyICEServersResult"},
    {2004, C::signalConnectFailed, ""},
    {3000, C::createPeerConnectionFailed, "createPeerConnectionFailed"},
    {3001, C::createDataChannelFailed, "createDataChannelFailed"},
    {3002, C::createOfferFailed, "createOfferFailed"},
    {3003, C::sessionDescToSdpFailed, "sessionDescToSdpFailed"},
    {3004, C::clientIDNotMatch, "clientIDNotMatch"},
    {3005, C::setLocalDescriptionFailed, "setLocalDescriptionFailed"},
    {3006, C::setRemoteDescriptionFailed, "setRemoteDescriptionFailed"},
    {3007, C::createRemoteDescriptionFailed, "createRemoteDescriptionFailed"},
    {3008, C::candidateToSdpFailed, "candidateToSdpFailed"},
    {3009, C::createAnswerFailed, "createAnswerFailed"},
    {3010, C::createCandidateFailed, "createCandidateFailed"},
    {3011, C::iceCandidateFailed, "iceCandidateFailed"},
    {3012, C::addCandidateFailed, "addCandidateFailed"},
    {3013, C::noRemoteMediaStream, "noRemoteMediaStream"},
    {3014, C::unknownVideoTrackName, "unknownVideoTrackName"},
    {3015, C::sendControlDataFailed, "sendControlDataFailed"},
    {3016, C::mediaStreamPushFailed, "mediaStreamPushFailed"},
    {3017, C::mediaStreamRemoveFailed, "mediaStreamRemoveFailed"},
    {3018, C::connectionNotReady, "connectionNotReady"},
    {3019, C::dataChannelNotReady, "dataChannelNotReady"},
    {3020, C::hadBeenControlled, "hadBeenControlled"},
    {3021, C::peerConnectionFailed, "peerConnectionFailed"},
    {3022, C::iceConnectionFailed, "iceConnectionFailed"},
    {3023, C::clearRoomSucceed, "clearRoomSucceed"},
    {3024, C::signalReconnectError, ""},
}};

const Entry* entryFor(StreamerError::Case kind) {
    for (const auto& entry : kEntries) {
        if (entry.kind == kind)
            return &entry;
    }
    return nullptr;
}

} // namespace

std::optional<StreamerError> StreamerError::make(int32_t code) {
    if (code == 0)
        return std::nullopt;
    for (const auto& entry : kEntries) {
        if (entry.code == code)
            return StreamerError(entry.kind, code);
    }
    return StreamerError(Case::unknown, code);
}

const StreamerError* StreamerError::from(const Error& error) {
    return error.is(domain) ? error.payload<StreamerError>() : nullptr;
}

std::string StreamerError::description() const {
    const Entry* entry = entryFor(kind_);
    if (!entry)
        return "unknown error";
    if (entry->text.empty())
        return Localizable::Error::networkError();
    return std::string(entry->text);
}

Error StreamerError::toError() const {
    Error error(std::string(domain), code_, description());
    error.setPayload(*this);
    return error;
}
