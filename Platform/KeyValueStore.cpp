/*
 * Builds the typed values on data and setData, and keeps the process-wide opener that open calls.
 * Numbers pass through an unsigned integer of the same width, written lowest byte first, so the
 * stored form does not depend on the machine's byte order.
 */
#include "Platform/KeyValueStore.h"

#include <bit>
#include <mutex>

namespace {

// The mutex is allocated once and not freed, so calls made while statics are destroyed at exit
// still find it.
std::mutex& openerMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

KeyValueStore::Opener& installedOpener() {
    static auto* opener = new KeyValueStore::Opener();
    return *opener;
}

// A uint32_t of 258 becomes the bytes 2, 1, 0, 0.
template <class U> std::string littleEndian(U value) {
    std::string bytes(sizeof(U), '\0');
    for (size_t i = 0; i < sizeof(U); ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Only the size is checked, as no type is stored: a value from setInt32 reads as nothing through
// int64Value, but one from setInt64 passes for a double.
template <class U> std::optional<U> fromLittleEndian(const std::optional<std::string>& bytes) {
    if (!bytes || bytes->size() != sizeof(U))
        return std::nullopt;
    U value = 0;
    // The cast to unsigned char stops bytes of 0x80 and above from being sign-extended into the
    // higher ones.
    for (size_t i = 0; i < sizeof(U); ++i)
        value |= static_cast<U>(static_cast<unsigned char>((*bytes)[i])) << (8 * i);
    return value;
}

} // namespace

bool KeyValueStore::setBool(std::string_view key, bool value) {
    // The zero byte needs its explicit length: taken from a literal it would end up as an empty
    // value.
    return setData(key, value ? "\x01" : std::string(1, '\0'));
}

std::optional<bool> KeyValueStore::boolValue(std::string_view key) const {
    auto bytes = fromLittleEndian<uint8_t>(data(key));
    return bytes ? std::optional<bool>(*bytes != 0) : std::nullopt;
}

bool KeyValueStore::setInt32(std::string_view key, int32_t value) {
    return setData(key, littleEndian(static_cast<uint32_t>(value)));
}

std::optional<int32_t> KeyValueStore::int32Value(std::string_view key) const {
    auto bits = fromLittleEndian<uint32_t>(data(key));
    return bits ? std::optional<int32_t>(static_cast<int32_t>(*bits)) : std::nullopt;
}

bool KeyValueStore::setInt64(std::string_view key, int64_t value) {
    return setData(key, littleEndian(static_cast<uint64_t>(value)));
}

std::optional<int64_t> KeyValueStore::int64Value(std::string_view key) const {
    auto bits = fromLittleEndian<uint64_t>(data(key));
    return bits ? std::optional<int64_t>(static_cast<int64_t>(*bits)) : std::nullopt;
}

bool KeyValueStore::setDouble(std::string_view key, double value) {
    return setData(key, littleEndian(std::bit_cast<uint64_t>(value)));
}

std::optional<double> KeyValueStore::doubleValue(std::string_view key) const {
    auto bits = fromLittleEndian<uint64_t>(data(key));
    return bits ? std::optional<double>(std::bit_cast<double>(*bits)) : std::nullopt;
}

void KeyValueStore::setOpener(Opener opener) {
    std::lock_guard lock(openerMutex());
    installedOpener() = std::move(opener);
}

std::shared_ptr<KeyValueStore> KeyValueStore::open(const std::string& id) {
    // The opener is copied under the lock and called after it, so a slow one blocks nobody and it
    // may itself call open or setOpener.
    Opener opener;
    {
        std::lock_guard lock(openerMutex());
        opener = installedOpener();
    }
    return opener ? opener(id) : nullptr;
}
