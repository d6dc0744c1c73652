#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The type names of pasteboard representations this program reads and writes.
namespace PasteboardType {
inline constexpr std::string_view utf8PlainText = "public.utf8-plain-text";
inline constexpr std::string_view utf16PlainText = "public.utf16-plain-text";
inline constexpr std::string_view plainText = "public.plain-text";
inline constexpr std::string_view html = "public.html";
inline constexpr std::string_view rtf = "public.rtf";
inline constexpr std::string_view tiff = "public.tiff";
inline constexpr std::string_view png = "public.png";
inline constexpr std::string_view fileUrl = "public.file-url";
} // namespace PasteboardType

// One pasteboard item: its representations, each a type and its bytes, in the item's own order.
struct PasteboardItem {
    std::vector<std::pair<std::string, std::string>> representations;
};

// The system's general pasteboard. Its change count rises by one with every change, this program's own writes
// included, so a poll compares counts and reads nothing else. Used on the main thread.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    // Lists of a copy are shared and never change once made: a copy of 100,000 files is passed around, not
    // copied, on the main thread.
    using ItemTypes = std::shared_ptr<const std::vector<std::vector<std::string>>>;
    using FileUrls = std::shared_ptr<const std::vector<std::string>>;

    [[nodiscard]] virtual int64_t changeCount() const = 0;
    // The types of every item, in pasteboard order; nothing when the pasteboard holds no items.
    [[nodiscard]] virtual ItemTypes itemTypes() const = 0;
    // The bytes of the first item that has the type.
    [[nodiscard]] virtual std::optional<std::string> data(std::string_view type) const = 0;
    // What a reading gave: the bytes, or nothing; a picture too large to be read here gives nothing and says so.
    struct Read {
        std::optional<std::string> bytes;
        bool tooLarge = false;
    };
    // Work that yields data(type) on any thread: what needs the pasteboard is taken now, what only converts (a
    // picture re-encoded as TIFF) is left to the work, so that it can run off the main thread. Never empty.
    using Reading = std::function<Read()>;
    [[nodiscard]] virtual Reading dataReading(std::string_view type) const = 0;
    // The bytes of the type in one item.
    [[nodiscard]] virtual std::optional<std::string> itemData(size_t item, std::string_view type) const = 0;
    // The file URL of every item that has one, in pasteboard order: a copied folder of many files is listed in
    // one call, not one per item. Never null.
    [[nodiscard]] virtual FileUrls fileUrls() const = 0;
    // Removes every item: one change.
    virtual void clearContents() = 0;
    // Replaces the contents with these items: one change, whatever the number of items.
    virtual void writeItems(const std::vector<PasteboardItem>& items) = 0;

    // The pasteboard the program installed at launch; nothing before that.
    [[nodiscard]] static std::shared_ptr<Pasteboard> general();
    static void setGeneral(std::shared_ptr<Pasteboard> pasteboard);

    // The text of the standard string type.
    [[nodiscard]] std::optional<std::string> string() const { return data(PasteboardType::utf8PlainText); }
};
