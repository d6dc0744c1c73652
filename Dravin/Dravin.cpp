#include "Dravin/Dravin.h"

#include "Extension/Data+Encoding.h"

namespace Dravin {

namespace {

bool isUTF8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t codePoint = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            codePoint = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            codePoint = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            codePoint = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= text.size())
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (codePoint < kSmallest[extra] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

} // namespace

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
    if (!isUTF8(decoded))
        return std::nullopt;
    return decoded;
}

std::string base64Encoded(std::string_view text) {
    return base64String(byteSpan(text));
}

bool isValidUTF8(std::string_view text) {
    return isUTF8(text);
}

} // namespace Dravin
