// The settings' value types, instantiated once for the whole program.
#include "Common/Storage/CustomVideoConfig.h"
#include "Common/Storage/FileTransferSortModel.h"
#include "Common/Storage/UserDefault+Coding.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Each line emits all non-template members for one value type, so code that includes only
// UserDefault.h can link against them.
template class UserDefault<bool>;
template class UserDefault<std::string>;
template class UserDefault<std::optional<std::string>>;
// With an optional type, setting nothing removes the stored value instead of storing a default.
template class UserDefault<std::optional<std::int64_t>>;
template class UserDefault<std::vector<std::string>>;
template class UserDefault<std::map<std::string, bool>>;
template class UserDefault<std::map<std::string, std::int64_t>>;
template class UserDefault<std::map<std::string, std::string>>;
template class UserDefault<std::map<std::string, double>>;
template class UserDefault<std::map<std::string, std::vector<std::string>>>;
// The record's full definition must be included above, because its JSON coding is compiled here.
template class UserDefault<std::map<std::string, CustomVideoConfig>>;
template class UserDefault<std::map<std::string, FileTransferSortModel>>;
template class UserDefault<std::optional<std::vector<std::map<std::string, bool>>>>;
