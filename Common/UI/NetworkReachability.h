#pragma once

#include <functional>
#include <optional>

// Whether the network can be reached right now, as the error alert and the error toast ask before they choose
// their text. A probe that cannot tell counts as unreachable.
namespace NetworkReachability {

using Probe = std::function<std::optional<bool>()>;

[[nodiscard]] bool isReachable();
// Replaces the probe (a connectivity monitor, or a test); an empty probe restores the built-in one.
void setProbe(Probe probe);

} // namespace NetworkReachability
