#pragma once

#include "Common/Tools/Hash.h"
#include "Platform/Error.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <variant>

// A digest fed piece by piece, for data that never sits in memory whole (files of any size).
class HashContext final {
public:
    static constexpr std::size_t kFileChunkSize = 16384;

    explicit HashContext(HashAlgorithm algorithm);
    ~HashContext();
    HashContext(const HashContext&) = delete;
    HashContext& operator=(const HashContext&) = delete;

    void update(std::span<const std::uint8_t> bytes);
    // Answers the digest and starts the context afresh.
    [[nodiscard]] Bytes finish();
    [[nodiscard]] std::size_t digestSize() const;

    // The file's digest in lower-case hexadecimal, read in chunks of the given size; the open or read failure
    // otherwise.
    [[nodiscard]] static std::variant<std::string, Error>
    fileHexDigest(const std::filesystem::path& file, HashAlgorithm algorithm, std::size_t chunkSize = kFileChunkSize);

private:
    struct State;
    std::unique_ptr<State> state_;
};
