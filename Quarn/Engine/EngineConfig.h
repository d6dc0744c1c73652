#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace quarn {

// The engine's configuration file, a JSON object; every member is optional:
//   "decode_capability": the decoder list getDecodeCapability answers ({"H264": [...], "H265": [...]});
//   "local_display_info": this side's displays in the negotiation text;
//   "stats": members that replace those of every statistics report, with "media" replacing members of each
//            media stream (to stage a poor link in tests);
//   "keep_alive": {"interval_ms": …, "lost_after_ms": …}: a room pings the broker every interval, and a link that
//            heard nothing for the limit is lost (reconnected as any lost link).
struct EngineConfig final {
    std::string decodeCapability;
    std::string localDisplayInfo;
    std::string statsOverrides; // JSON object text, empty for none
    std::chrono::milliseconds keepAliveInterval{1000};
    std::chrono::milliseconds lostAfter{5000};

    [[nodiscard]] static std::shared_ptr<const EngineConfig> defaults();
    // Null when the file exists but is not a JSON object; defaults when there is no file.
    [[nodiscard]] static std::shared_ptr<const EngineConfig> load(const std::string& path);
    [[nodiscard]] static std::shared_ptr<const EngineConfig> parse(const std::string& text);
};

} // namespace quarn
