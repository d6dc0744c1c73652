#pragma once

// The streaming engine's C interface: two exchanges hand over a table of the caller's callbacks and return a table
// of the engine's entry points. Rooms are named by handles (unsigned 32-bit, 0 = none, never reused in a process).
//
// Threads: entry points may be called from any thread. Callbacks come on the engine's own threads, never inside
// an entry point and never before the call that created the handle has returned. After exitRoom or destroyRoom has
// returned, no callback of that handle runs (called from inside a callback of the handle, it returns at once and
// the callbacks end with the running one). Callbacks must not block: they hold up every later callback of their
// handle. Pointers handed to a callback are valid only during the call; pointers inside records handed to the
// engine only during the entry point.
//
// Exchanges: each callback table gets its own entry-point table; handles made through one table are unknown
// (QuarnUnknownHandle) to the others, so one process can hold a controlling program and simulated devices.
// Exchanging the same table again returns the same entry points; null once 32 tables have been exchanged on a side.
//
// Transport: TCP to the first signalling address of RoomParams ("host:port", a scheme prefix and a path are
// ignored), frames `u8 channel | u32 length (big-endian) | bytes`, reliable and ordered per channel.

#include <stdint.h>

#if defined(__GNUC__)
#define QUARN_EXPORT __attribute__((visibility("default")))
#else
#define QUARN_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// ---- Records -------------------------------------------------------------------------------------------------

typedef struct RoomParams {
    const char* token; // NUL-terminated UTF-8
    uint32_t token_length;
    const char* const* server_list; // server_count NUL-terminated UTF-8 addresses
    const uint32_t* server_lengths;
    uint32_t server_count;
    int32_t connect_timeout; // milliseconds; 0 or less: 5000
    int32_t reconnect_delay; // milliseconds between attempts after a lost link; 0 or less: no reconnect
    const char* report_token;
    uint32_t report_token_length;
    const char* report_url;
    uint32_t report_url_length;
} RoomParams;

typedef struct ConnectParams {
    const uint8_t* app_data; // null when absent
    uint32_t app_data_length;
    const char* control_id; // NUL-terminated UTF-8, null when absent
    uint32_t control_id_length;
} ConnectParams;

typedef struct VideoRenderConfig {
    void* view; // the render view (MetalView); frames are painted into it when it is attached
    uint32_t video_track_index;
    uint32_t render_flag; // 1: the picture at its own size, offset by the view's translation; 0: fitted
} VideoRenderConfig;

// Filled by getDecodeCapability; the text belongs to the engine and stays valid until the next call.
typedef struct DecodeCapability {
    const char* text;
    uint32_t length;
} DecodeCapability;

// The part of a frame that carries picture, in frame pixels.
typedef struct ViewPortModel {
    float left;
    float top;
    float width;
    float height;
    float width_offset;
    float height_offset;
} ViewPortModel;

// ---- Enumerations ----------------------------------------------------------------------------------------------

typedef enum ConnectionControllerRoomState {
    ConnectionControllerRoomLogOut = 0,
    ConnectionControllerRoomLoggingIn = 1,
    ConnectionControllerRoomLoggedIn = 2,
    ConnectionControllerRoomKickOut = 3,
    ConnectionControllerRoomUnknown = 4,
} ConnectionControllerRoomState;

typedef enum ConnectionControlledRoomState {
    ConnectionControlledRoomLost = 0,
    ConnectionControlledRoomCreating = 1,
    ConnectionControlledRoomCreated = 2,
    ConnectionControlledRoomKickOut = 3,
    ConnectionControlledRoomUnknown = 4,
} ConnectionControlledRoomState;

typedef enum ConnectionPeerConnectionState {
    ConnectionPeerDisconnected = 0,
    ConnectionPeerConnecting = 1,
    ConnectionPeerOffer = 2,
    ConnectionPeerAnswer = 3,
    ConnectionExchangeCandidate = 4,
    ConnectionPeerConnected = 5,
    ConnectionPeerError = 6,
} ConnectionPeerConnectionState;

// The data channels of a session, as the controlled side's own entry points and callbacks name them.
typedef enum QuarnChannel {
    QuarnChannelControl = 1,
    QuarnChannelText = 2,
    QuarnChannelBinary = 3,
    QuarnChannelFile = 4,
} QuarnChannel;

typedef enum QuarnTrackKind {
    QuarnTrackVideo = 0,
    QuarnTrackAudio = 1,
} QuarnTrackKind;

// Result codes of the entry points and error codes of the state callbacks.
typedef enum QuarnResultCode {
    QuarnSuccess = 0,
    QuarnUnknownHandle = 1,
    QuarnInitLoggerFailed = 2,
    QuarnInitCaptureFailed = 3,
    QuarnInvalidWindowParam = 4,
    QuarnInvalidResolution = 5,
    QuarnInitAudioRendererFailed = 6,
    QuarnInitVideoRendererFailed = 7,
    QuarnVideoRenderFailed = 8,
    QuarnInitVideoEncoderFailed = 9,
    QuarnInitVideoDecoderFailed = 10,
    QuarnInitAudioEncoderFailed = 11,
    QuarnInitAudioDecoderFailed = 12,
    QuarnAudioDecodeFailed = 13,
    QuarnAudioEncodeFailed = 14,
    QuarnVideoDecodeFailed = 15,
    QuarnVideoEncodeFailed = 16,
    QuarnInvalidFormat = 17,
    QuarnDx11InitFailed = 18,
    QuarnSSLInitFailed = 1000,
    QuarnThreadsStartFailed = 1001,
    QuarnCreateConnectionFactoryFailed = 1002,
    QuarnSocketConnectFailed = 2000,
    QuarnEmptyLoginResult = 2001,
    QuarnEmptyControlResult = 2002,
    QuarnEmptyICEServersResult = 2003,
    QuarnSignalConnectFailed = 2004,
    QuarnCreatePeerConnectionFailed = 3000,
    QuarnCreateDataChannelFailed = 3001,
    QuarnCreateOfferFailed = 3002,
    QuarnSessionDescToSdpFailed = 3003,
    QuarnClientIDNotMatch = 3004,
    QuarnSetLocalDescriptionFailed = 3005,
    QuarnSetRemoteDescriptionFailed = 3006,
    QuarnCreateRemoteDescriptionFailed = 3007,
    QuarnCandidateToSdpFailed = 3008,
    QuarnCreateAnswerFailed = 3009,
    QuarnCreateCandidateFailed = 3010,
    QuarnIceCandidateFailed = 3011,
    QuarnAddCandidateFailed = 3012,
    QuarnNoRemoteMediaStream = 3013,
    QuarnUnknownVideoTrackName = 3014,
    QuarnSendControlDataFailed = 3015,
    QuarnMediaStreamPushFailed = 3016,
    QuarnMediaStreamRemoveFailed = 3017,
    QuarnConnectionNotReady = 3018,
    QuarnDataChannelNotReady = 3019,
    QuarnHadBeenControlled = 3020,
    QuarnPeerConnectionFailed = 3021,
    QuarnIceConnectionFailed = 3022,
    QuarnClearRoomSucceed = 3023,
    QuarnSignalReconnectError = 3024,
} QuarnResultCode;

// ---- Callback tables -----------------------------------------------------------------------------------------
// A null slot is skipped. Data callbacks pass a byte count of at least 0 and a pointer that may be null at 0.

typedef void (*QuarnTextCallback)(uint32_t handle, const char* text);
typedef void (*QuarnDataCallback)(uint32_t handle, const uint8_t* data, int32_t length);
typedef void (*QuarnStateCallback)(uint32_t handle, uint32_t state, int32_t error_code);
typedef void (*QuarnFrameChangeCallback)(uint32_t handle, int32_t frame_change, int32_t video_frame_content,
                                         int32_t source_id, uint32_t video_track_index, const ViewPortModel* view_port);
typedef void (*QuarnEventReportCallback)(uint32_t handle, const char* event, int32_t event_length, const char* json,
                                         int32_t json_length);
// Data of one peer of a controlled room (peer: the peer's handle), channel a QuarnChannel.
typedef void (*QuarnPeerDataCallback)(uint32_t handle, uint32_t peer, uint32_t channel, const uint8_t* data,
                                      int32_t length);
// A peer of a controlled room changed state: ConnectionPeerConnecting with its connect data when it asks to
// connect, ConnectionPeerConnected once its channels are open, ConnectionPeerDisconnected when it has gone.
typedef void (*QuarnPeerAppDataCallback)(uint32_t handle, uint32_t peer, uint32_t peer_state, const uint8_t* app_data,
                                         int32_t app_data_length, const char* control_id);
typedef void (*QuarnCodeCallback)(uint32_t handle, int32_t code);

typedef struct ControllerCallback {
    QuarnTextCallback OnReceiveMediaTrack; // {"type": "video"|"audio", "track_index": n}
    QuarnTextCallback OnRemoveMediaTrack;  // same form
    // The first frame of a render and every change of size after it: frame_change counts these reports from 1,
    // video_frame_content is 1, source_id 0, and the view port is the whole frame.
    QuarnFrameChangeCallback OnFrameChange;
    QuarnDataCallback OnReceiveControlData;
    QuarnDataCallback OnReceiveTextData;
    QuarnDataCallback OnReceiveFileData;
    QuarnDataCallback OnReceiveBinaryData;
    QuarnStateCallback OnRoomState; // ConnectionControllerRoomState
    QuarnTextCallback OnSignalPush;
    QuarnTextCallback OnQosStats; // statistics JSON, list key "media_streams"
    QuarnTextCallback OnNatInfo;
    QuarnStateCallback OnPeerConnectionState; // ConnectionPeerConnectionState
    QuarnEventReportCallback OnEventReport;
    QuarnTextCallback OnDualNegotiateCapability;
    QuarnPeerDataCallback OnReceiveDataChannel; // never called on this side
} ControllerCallback;

typedef struct ControlledCallback {
    QuarnDataCallback OnReceiveControlData; // data of any peer
    QuarnDataCallback OnReceiveTextData;
    QuarnDataCallback OnReceiveFileData;
    QuarnDataCallback OnReceiveBinaryData;
    QuarnStateCallback OnRoomState; // ConnectionControlledRoomState
    QuarnTextCallback OnSignalPush;
    QuarnTextCallback OnQosStats;      // statistics JSON, list key "media_stream"
    QuarnTextCallback OnCursorChange;  // never called
    QuarnCodeCallback OnCaptureFailed; // never called
    QuarnDataCallback OnBeXaData;      // never called
    QuarnPeerAppDataCallback OnAppData;
    QuarnStateCallback OnPeerConnectionState; // the last change of any peer
    QuarnEventReportCallback OnEventReport;
    QuarnPeerDataCallback OnReceiveDataChannel; // the same data as slots 0 to 3, with its peer
} ControlledCallback;

// ---- Entry-point tables --------------------------------------------------------------------------------------

// Room states: LoggingIn, then LoggedIn or LogOut with the failure's code; a lost link logs in again after the
// reconnect delay (LoggingIn, LoggedIn) or ends in LogOut; KickOut when the room was taken over. connect needs
// LoggedIn (else QuarnConnectionNotReady); peer states follow: Connecting, then Connected once the four data
// channels are open both ways, or Error with its code; Disconnected when either side ends the session. Sends need
// Connected (else QuarnDataChannelNotReady). Media tracks are announced after Connected.
typedef struct Controller {
    int32_t (*initialize)(const char* log_path, const char* config_path, int32_t reserved);
    int32_t (*finalize)(void);
    uint32_t (*loginRoom)(const RoomParams* params);
    int32_t (*exitRoom)(uint32_t handle);
    int32_t (*connect)(uint32_t handle, const ConnectParams* params);
    int32_t (*disconnect)(uint32_t handle);
    int32_t (*startVideoRender)(uint32_t handle, const VideoRenderConfig* config);
    int32_t (*startAudioRender)(uint32_t handle, const uint32_t* audio_track_index);
    int32_t (*stopVideoRender)(uint32_t handle, uint32_t video_track_index);
    int32_t (*stopAudioRender)(uint32_t handle, uint32_t audio_track_index);
    int32_t (*sendControlData)(uint32_t handle, const uint8_t* data, uint32_t length);
    int32_t (*sendTextData)(uint32_t handle, const uint8_t* data, uint32_t length);
    int32_t (*sendBinaryData)(uint32_t handle, const uint8_t* data, uint32_t length);
    int32_t (*sendFileData)(uint32_t handle, const uint8_t* data, uint32_t length);
    int32_t (*getConnectionStats)(uint32_t handle);
    int32_t (*getDecodeCapability)(DecodeCapability* capability);
    int32_t (*reserved)(void); // returns -1
} Controller;

typedef struct Controlled {
    int32_t (*initialize)(const char* log_path, const char* config_path, int32_t reserved);
    int32_t (*finalize)(void);
    uint32_t (*createRoom)(const RoomParams* params);
    int32_t (*destroyRoom)(uint32_t handle);
    // The simulated device's side of a session. peer 0 means every connected peer of the room.
    int32_t (*sendData)(uint32_t handle, uint32_t peer, uint32_t channel, const uint8_t* data, uint32_t length);
    // Tracks are announced to every peer once it is connected, and to peers that connect later.
    int32_t (*addMediaTrack)(uint32_t handle, uint32_t kind, uint32_t track_index);
    int32_t (*removeMediaTrack)(uint32_t handle, uint32_t kind, uint32_t track_index);
    // An RGBA frame (stride bytes per row) on an added video track.
    int32_t (*publishVideoFrame)(uint32_t handle, uint32_t peer, uint32_t video_track_index, const uint8_t* rgba,
                                 uint32_t width, uint32_t height, uint32_t stride);
    int32_t (*disconnectPeer)(uint32_t handle, uint32_t peer);
    int32_t (*getConnectionStats)(uint32_t handle);
    // The controlled side's half of the negotiation text: {"remote_display_info": [...],
    // "frame_quality_capability": [...]}, given to every peer that connects later.
    int32_t (*setNegotiateCapability)(uint32_t handle, const char* json);
    // 0: peers are accepted; any other code: connects are refused with it.
    int32_t (*setConnectAnswer)(uint32_t handle, int32_t code);
    int32_t (*reserved[6])(void); // each returns -1
} Controlled;

QUARN_EXPORT const Controller* ExchangeControllerInterface(const ControllerCallback* callback);
QUARN_EXPORT const Controlled* ExchangeControlledInterface(const ControlledCallback* callback);

#ifdef __cplusplus
} // extern "C"
#endif
