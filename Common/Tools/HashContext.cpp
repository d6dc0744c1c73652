/*
 * Runs incremental digests on Nettle and uses them to hash whole files. State pairs Nettle's
 * description of the algorithm with the working context, and update, digestSize and finish all go
 * through that pair. fileHexDigest drives a context of its own: it opens the file, feeds it in
 * chunks until the end, and answers either the hexadecimal digest or an Error that carries the
 * errno value.
 */
#include "Common/Tools/HashContext.h"

#include "Common/Tools/NettleContext.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <nettle/nettle-meta.h>
#include <unistd.h>
#include <vector>

namespace {

const nettle_hash& nettleHashFor(HashAlgorithm algorithm) {
    switch (algorithm) {
    case HashAlgorithm::md2:
        return nettle_md2;
    case HashAlgorithm::md4:
        return nettle_md4;
    case HashAlgorithm::md5:
        return nettle_md5;
    case HashAlgorithm::sha1:
        return nettle_sha1;
    case HashAlgorithm::sha224:
        return nettle_sha224;
    case HashAlgorithm::sha256:
        return nettle_sha256;
    case HashAlgorithm::sha384:
        return nettle_sha384;
    case HashAlgorithm::sha512:
        return nettle_sha512;
    }
    return nettle_sha256;
}

constexpr std::string_view kFileDomain = "HashContext.File";

// Takes the code as an argument, because errno may have changed by the time the message is built.
Error fileError(const std::filesystem::path& file, const char* action, int code) {
    return Error(std::string(kFileDomain), code,
                 std::string(action) + " " + file.string() + ": " + std::strerror(code));
}

} // namespace

struct HashContext::State {
    // init runs in the body, once context has its storage, so that a new State is ready for
    // update.
    explicit State(const nettle_hash& h) : hash(h), context(h.context_size) { hash.init(context.get()); }
    const nettle_hash& hash;
    NettleContext context;
};

HashContext::HashContext(HashAlgorithm algorithm) : state_(std::make_unique<State>(nettleHashFor(algorithm))) {}

// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares that type.
HashContext::~HashContext() = default;

void HashContext::update(std::span<const std::uint8_t> bytes) {
    state_->hash.update(state_->context.get(), bytes.size(), bytes.data());
}

std::size_t HashContext::digestSize() const {
    return state_->hash.digest_size;
}

Bytes HashContext::finish() {
    // Nettle writes as many bytes as it is asked for, so the buffer's size decides that the full
    // digest comes out.
    Bytes out(state_->hash.digest_size);
    // Nettle's digest call also resets the context.
    state_->hash.digest(state_->context.get(), out.size(), out.data());
    return out;
}

std::variant<std::string, Error> HashContext::fileHexDigest(const std::filesystem::path& file, HashAlgorithm algorithm,
                                                            std::size_t chunkSize) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fileError(file, "cannot open", errno);
    // Read-once data: keeps the page cache from growing on the program's behalf.
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    HashContext context(algorithm);
    // A chunk size of zero must be replaced: read would return 0 at once, and any file would look
    // empty.
    std::vector<std::uint8_t> chunk(chunkSize == 0 ? kFileChunkSize : chunkSize);
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        // A signal interrupted the read before any data arrived, so it is simply tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Saved first, since close may overwrite errno.
            const int code = errno;
            ::close(fd);
            return fileError(file, "cannot read", code);
        }
        if (n == 0)
            break;
        // Only the n bytes just read count. A file of 40000 bytes arrives, with full reads, as
        // 16384, 16384 and 7232, and the rest of the buffer is then stale.
        context.update(std::span<const std::uint8_t>(chunk.data(), size_t(n)));
    }
    ::close(fd);
    return hexString(context.finish());
}
