#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Morvith::StoredLogsFile {

// An XML property list whose root is an array of data elements, one per batch, in the order given.
[[nodiscard]] std::string encode(const std::vector<std::string>& batches);
// The same list put together from elements made beforehand.
[[nodiscard]] std::string encodeElements(const std::vector<const std::string*>& elements);
// One data element of the list.
[[nodiscard]] std::string element(std::string_view batch);
// The batches of such a list; nothing for any other text (another root, an element that is not data, a binary or
// broken list).
[[nodiscard]] std::optional<std::vector<std::string>> decode(std::string_view text);

} // namespace Morvith::StoredLogsFile
