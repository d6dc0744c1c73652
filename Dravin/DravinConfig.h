#pragma once

#include "Extension/RawEnum.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Dravin {

enum class Environment : std::int64_t { development = 0, production = 1 };
enum class FileAccessType : std::int64_t { publicAccess = 0, privateAccess = 1 };

// Where uploads go and how often they are retried. Shared by reference and set before uploads start; nothing
// here is locked or validated.
class DravinConfig final {
public:
    DravinConfig(std::string projectName, Environment environment, FileAccessType accessType);

    std::string projectName;
    Environment environment = Environment::development;
    FileAccessType accessType = FileAccessType::publicAccess;
    std::uint64_t maxRetryCount = 1;
    // Seconds on the dispatch clock.
    double retryTimeDelay = 1.0;

    // The file store host chosen by the environment and access type; empty when its built-in text is unreadable.
    [[nodiscard]] std::string host() const;
    // "https://" + host + "/" + projectName + "/file/new/", as text.
    [[nodiscard]] std::string url() const;

    // The configuration setup() writes into, made with the defaults on first use. Assignable.
    [[nodiscard]] static std::shared_ptr<DravinConfig>& shared();
};

} // namespace Dravin

template <> struct RawValues<Dravin::Environment> {
    static constexpr auto cases = std::to_array<RawCase<Dravin::Environment, std::int64_t>>(
        {{Dravin::Environment::development, 0}, {Dravin::Environment::production, 1}});
};
template <> struct RawValues<Dravin::FileAccessType> {
    static constexpr auto cases = std::to_array<RawCase<Dravin::FileAccessType, std::int64_t>>(
        {{Dravin::FileAccessType::publicAccess, 0}, {Dravin::FileAccessType::privateAccess, 1}});
};
