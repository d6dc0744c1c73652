#pragma once

#include "Proto/SavedVideoSettings.h"
#include "Proto/VexoPbFwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One decoder as the streaming engine reports it. The engine's numbers are wider than the fields they go into;
// a value that does not fit in int32 is clamped, never wrapped.
struct EngineDecoder final {
    enum class Codec { h264, h265 };

    Codec codec = Codec::h264;
    int64_t fps = 0;
    int64_t width = 0;
    int64_t height = 0;
    // Numbered as VexoPb_ChromaFormat; an unnamed number passes through.
    int64_t chroma = 0;
};

// The display a session's window stands on.
struct LocalDisplay final {
    // The display's size as a session follows it, in pixels: its frame, or its usable area when it has a top
    // safe-area inset, times the backing scale factor.
    PixelSize size;
    int64_t maxRefreshRate = 0;

    [[nodiscard]] static PixelSize followedSize(double frameWidth, double frameHeight, double usableWidth,
                                                double usableHeight, bool hasTopInset, double backingScale);
};

struct ConnectOptionsInput final {
    // Absent when the session's connection manager is gone.
    std::optional<SavedVideoSettings> settings;
    // The remote screen shown last, kept across reconnects; absent until a screen list arrived.
    std::optional<int32_t> lastScreenId;
    std::vector<EngineDecoder> decoders;
    std::optional<LocalDisplay> display;
    // The id under which this computer is registered with the service; empty when none is stored.
    std::string deviceId;
    vexo_pb::ControlConnectType connectType{};
};

// The connect data of a connection: built anew for every connection a session opens, encoded and handed to the
// room. Never read back.
class ConnectOptionsBuilder final {
public:
    [[nodiscard]] static VexoPb_ConnectOptions control(const ConnectOptionsInput& input);
    // A file-transfer session: no screen, quality HD, Blu-ray or auto or else general, no chroma, cap or HDR.
    [[nodiscard]] static VexoPb_ConnectOptions fileTransfer(const ConnectOptionsInput& input);

    [[nodiscard]] static int32_t clampToInt32(int64_t value);
};
