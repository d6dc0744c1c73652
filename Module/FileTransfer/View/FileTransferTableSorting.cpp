/*
 * Sorts a file table's rows in place and reads or updates the map of stored sort orders. Sorting
 * computes one key per row, orders the row positions by those keys, then moves the rows into that
 * order; the column decides whether the key is a collation key, normalised text or a number. No
 * state is kept between calls: a collator is opened for each sort by name, and the map of orders
 * comes in and goes out as a value, so loading and saving it is the caller's part.
 */
#include "Module/FileTransfer/View/FileTransferTableSorting.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <unicode/normalizer2.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

namespace FileTransferTableSorting {
namespace {

// The collator is a C handle, so the unique_ptr has to release it with ucol_close instead of
// delete.
struct CollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

// Like the desktop's file browser: the current locale, numbers inside names by value.
std::unique_ptr<UCollator, CollatorCloser> nameCollator() {
    UErrorCode status = U_ZERO_ERROR;
    // Without a language set, ICU's default is the POSIX locale, which orders like bytes; names then use the
    // language-neutral order instead.
    const std::string_view language = uloc_getDefault();
    // For ucol_open, null means the default locale and an empty name the root collation. A default
    // of "en_US_POSIX" thus becomes "", while "de_DE" passes null and keeps German order.
    const char* locale = language.starts_with("en_US_POSIX") || language == "c" ? "" : nullptr;
    std::unique_ptr<UCollator, CollatorCloser> collator(ucol_open(locale, &status));
    // A null collator is a valid result: nameKey then uses the name's own bytes as the key.
    if (U_FAILURE(status))
        return nullptr;
    // Digit runs compare as numbers, so "file2" comes before "file10".
    ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    return collator;
}

// Collation keys are made to be compared byte by byte, and std::string compares its chars as
// unsigned, so a plain < on the keys gives the collator's order.
std::string nameKey(UCollator* collator, const std::string& name) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(name);
    if (!collator)
        return name;
    // A first guess at the size: a name of 10 UTF-16 units gets 56 bytes. ucol_getSortKey returns
    // the length it needs even when the buffer is too small, so one retry with that length is
    // enough.
    std::string key(static_cast<size_t>(text.length()) * 4 + 16, '\0');
    auto length = ucol_getSortKey(collator, text.getBuffer(), text.length(), reinterpret_cast<uint8_t*>(key.data()),
                                  static_cast<int32_t>(key.size()));
    if (static_cast<size_t>(length) > key.size()) {
        key.resize(static_cast<size_t>(length));
        length = ucol_getSortKey(collator, text.getBuffer(), text.length(), reinterpret_cast<uint8_t*>(key.data()),
                                 static_cast<int32_t>(key.size()));
    }
    // The reported length counts the terminating zero, so 12 leaves 11 bytes. Raising it to at
    // least 1 turns a result of 0 into an empty key instead of wrapping the unsigned size.
    key.resize(static_cast<size_t>(std::max(length, 1)) - 1); // without the terminating zero
    return key;
}

// Brings composed and decomposed spellings to one form: "e" followed by U+0301 becomes U+00E9. If
// ICU reports an error, the text comes back unchanged.
std::string nfc(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return std::string(text);
    const icu::UnicodeString source = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    const icu::UnicodeString normal = normalizer->normalize(source, status);
    if (U_FAILURE(status))
        return std::string(text);
    std::string out;
    normal.toUTF8String(out);
    return out;
}

// Orders rows by one precomputed key per row; a stable sort of positions keeps equal rows where they were.
template <class Key>
void sortByKeys(std::vector<FileTransferModel>& rows, const std::vector<Key>& keys, bool ascending) {
    // Positions are sorted instead of rows because the keys lie in a parallel vector. Ascending
    // keys {3, 1, 2} give the order {1, 2, 0}.
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Descending swaps the operands and does not reverse the result, which would also turn round
    // the rows with equal keys.
    if (ascending)
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    else
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[b] < keys[a]; });
    std::vector<FileTransferModel> sorted;
    sorted.reserve(rows.size());
    for (size_t at : order)
        sorted.push_back(std::move(rows[at]));
    rows = std::move(sorted);
}

template <class Key, class Make> void sortBy(std::vector<FileTransferModel>& rows, bool ascending, Make make) {
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (const auto& row : rows)
        keys.push_back(make(row));
    sortByKeys(rows, keys, ascending);
}

} // namespace

void sortRows(std::vector<FileTransferModel>& rows, const FileTransferSortDescriptor& order, double now) {
    if (order.key == kFileName) {
        const auto collator = nameCollator();
        sortBy<std::string>(rows, order.ascending,
                            [&](const FileTransferModel& row) { return nameKey(collator.get(), row.name); });
    } else if (order.key == kFileSize) {
        sortBy<int64_t>(rows, order.ascending, [](const FileTransferModel& row) { return row.size.value_or(0); });
    } else if (order.key == kFileType) {
        // Code point order is byte order in UTF-8.
        sortBy<std::string>(rows, order.ascending,
                            [](const FileTransferModel& row) { return nfc(row.type.value_or("")); });
    } else if (order.key == kModificationDate) {
        sortBy<double>(rows, order.ascending,
                       [now](const FileTransferModel& row) { return row.modificationDate.value_or(now); });
    }
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    return a == b || nfc(a) == nfc(b);
}

FileTransferSortDescriptor storedOrder(const StoredOrders& stored, const std::optional<std::string>& deviceId,
                                       FileTransferListType side) {
    // Returned when there is no device, no entry for it, or an entry whose half for this side is
    // unset.
    FileTransferSortDescriptor order{std::string(kFileName), true};
    if (!deviceId)
        return order;
    const auto found = stored.find(*deviceId);
    if (found == stored.end())
        return order;
    const auto& half = side == FileTransferListType::local ? found->second.localSortTag : found->second.remoteSortTag;
    return half.value_or(order);
}

StoredOrders withOrder(StoredOrders stored, const std::string& deviceId, FileTransferListType side,
                       const FileTransferSortDescriptor& order) {
    // Creates the entry when the device has none yet. The map is the function's own copy, so the
    // caller's changes only when it stores the result.
    auto& entry = stored[deviceId];
    (side == FileTransferListType::local ? entry.localSortTag : entry.remoteSortTag) = order;
    return stored;
}

} // namespace FileTransferTableSorting
