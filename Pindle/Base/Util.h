#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Pindle {

// Checks of callers' event names and parameter keys. A failed rule logs one warning through the library log and
// gives false; callers only warn, they never stop an event. Lengths count user-perceived characters.
class Util final {
public:
    Util() = delete;

    // Not empty, an ASCII letter first, then letters (of any script, with their marks), digits 0-9 and "_", not
    // beginning with "morvith_", at most 100 characters.
    [[nodiscard]] static bool isValidEventName(std::string_view name);
    // Each key in turn: the same rules without the prefix, at most 128 characters. A key "__properties" ends the
    // check with true.
    [[nodiscard]] static bool isValidEventParamKeys(const std::vector<std::string>& keys);
};

[[nodiscard]] bool isASCIILetter(int value);

} // namespace Pindle
