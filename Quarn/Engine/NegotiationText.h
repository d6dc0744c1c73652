#pragma once

#include <string>

namespace quarn {

// The negotiation text the controller side reports once a session is up: the controlled side's displays and
// frame-quality capabilities from its answer (defaults for what it left out) and this side's displays.
[[nodiscard]] std::string negotiationText(const std::string& answer, const std::string& localDisplayInfo);

// What a controlled side answers when nothing else was set.
[[nodiscard]] std::string defaultNegotiateCapability();

} // namespace quarn
