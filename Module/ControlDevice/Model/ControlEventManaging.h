#pragma once

#include "Proto/VexoPbFwd.h"
#include "Ruvane/Geometry.h"

#include <cstdint>
#include <optional>
#include <string_view>

// The input-event manager of one control window as the session sees it. The window owns the implementation; the
// session sets the engine handle it sends with and asks it to start or stop capturing. Everything is called on
// the main thread.
class ControlEventManaging {
public:
    virtual ~ControlEventManaging() = default;

    // The engine handle messages go out with; 0 while the room has none, and nothing is sent then.
    [[nodiscard]] virtual uint64_t connectionHandle() const = 0;
    virtual void setConnectionHandle(uint64_t handle) = 0;

    // Set by the session at the first frame.
    [[nodiscard]] virtual bool isTriggerLocalCombineKey() const = 0;
    virtual void setTriggerLocalCombineKey(bool trigger) = 0;
    [[nodiscard]] virtual bool useMacShortcut() const = 0;
    virtual void setUseMacShortcut(bool use) = 0;

    // `which` is an envelope with only its body set; the answer carries the manager's own next seq (wrapping to 0
    // after PbSequenceStamper::kLargestSeq) and the current time in whole seconds since 1970.
    [[nodiscard]] virtual VexoPb_Message makeMessage(const VexoPb_Message& which) = 0;

    // Serialized protocol-buffer bytes on the control or the text channel; JSON input texts on the text channel.
    // The bridge's result code, 22200 while the handle is 0.
    virtual int32_t sendPbControlData(std::string_view data) = 0;
    virtual int32_t sendPbTextData(std::string_view data) = 0;
    virtual int32_t sendTextData(std::string_view text) = 0;

    // The session calls this on every frame change while isTriggerLocalCombineKey() is false.
    virtual void startKeyboardListen() = 0;
    // Only takes effect once no control window is left; releases the remote modifier keys then.
    virtual void stopKeyboardListen() = 0;
    // Releases every key pressed on the remote side, clears the key and mouse bookkeeping, stops the heart-beat.
    virtual void releaseAllKey() = 0;
    // Stops the key monitor of the page's input view.
    virtual void stopLocalMonitor() = 0;

    // Switch the captured (game) mouse on or off: they store the session's cursor-capture setting, restart the
    // video render and, when needUpdateConfig, send the new capture configuration. fixPointPercent places the
    // local pointer where the remote one is on leaving, in fractions of the picture.
    virtual void enterGameMode(bool isAuto, bool needToast, bool needUpdateConfig) = 0;
    virtual void exitGameMode(bool isAuto, bool needToast, bool needUpdateConfig,
                              std::optional<Ruvane::Point> fixPointPercent) = 0;
};
