#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The device codes that led to a connection, oldest first, as the signed-in user's `deviceIdHistory` keeps them.
namespace RemoteCodeHistory {

inline constexpr std::size_t kLimit = 5;

// The list with the code moved to (or added at) the end, the oldest entries dropped to keep at most five; an
// empty code changes nothing.
[[nodiscard]] std::vector<std::string> saving(std::vector<std::string> list, const std::string& code);
// The list without any entry equal to the code, the others in their order.
[[nodiscard]] std::vector<std::string> removing(std::vector<std::string> list, const std::string& code);

// The same on the stored list.
void save(const std::string& code);
void remove(const std::string& code);
[[nodiscard]] std::vector<std::string> stored();

} // namespace RemoteCodeHistory
