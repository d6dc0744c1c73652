#include "Dravin/Dravin.h"

#include "Extension/Data+Encoding.h"

namespace Dravin {

Error DravinConfigError::make(Code code) {
    switch (code) {
    case emptyProjectName:
        break;
    }
    return Error(std::string(domain), code, "project name should not be empty");
}

std::optional<Error> setup(const std::string& projectName, Environment environment, FileAccessType accessType) {
    if (projectName.empty())
        return DravinConfigError::make(DravinConfigError::emptyProjectName);
    auto& config = DravinConfig::shared();
    config->projectName = projectName;
    config->environment = environment;
    config->accessType = accessType;
    return std::nullopt;
}

std::optional<std::string> base64Decoded(std::string_view text) {
    auto bytes = ::base64Decoded(text, Base64Decoding::strict);
    if (!bytes)
        return std::nullopt;
    std::string decoded(bytes->begin(), bytes->end());
    if (!::isValidUTF8(decoded))
        return std::nullopt;
    return decoded;
}

std::string base64Encoded(std::string_view text) {
    return base64String(byteSpan(text));
}

} // namespace Dravin
