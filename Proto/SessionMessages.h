#pragma once

#include "Proto/VexoPbFwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The envelopes this program sends in a session, filled as the peer expects them. They leave unstamped: the
// sender stamps them just before encoding (except the caps-lock toggle, which travels with seq and timestamp 0).
class SessionMessages final {
public:
    // Carries this program's own feature levels and nothing else.
    [[nodiscard]] static VexoPb_Message echoRequest();
    // Answers an echo request that came in an envelope with `requestSeq`: args {"seq":N}, our feature levels.
    [[nodiscard]] static VexoPb_Message echoResponse(int64_t requestSeq);
    [[nodiscard]] static std::string echoResponseArgs(int64_t requestSeq);

    [[nodiscard]] static VexoPb_Message capsLockToggle(bool on);
    // An action without argument or parameter: capture start and end, system info, mute actions, refusing an
    // update.
    [[nodiscard]] static VexoPb_Message simpleAction(vexo_pb::SimpleAction_ActionType action);
    // The value is 2 for on and 1 for off, the numbers of ON and OFF of the key toggle.
    [[nodiscard]] static VexoPb_Message setAutoLock(bool on);
    // The args are the JSON object {"key": password}.
    [[nodiscard]] static VexoPb_Message autoUnlock(std::string_view password);

    // No launch without all three of identifier, name and target path; the arguments stay empty.
    [[nodiscard]] static std::optional<VexoPb_Message> launchApp(const std::optional<std::string>& dappId,
                                                                 const std::optional<std::string>& name,
                                                                 const std::optional<std::string>& targetPath);

    // Asks for the general and the setting metrics, in this order.
    [[nodiscard]] static VexoPb_Message metricsQuestion();
    // Asks for the lock state.
    [[nodiscard]] static VexoPb_Message lockStateQuery();
};
