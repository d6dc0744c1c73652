/*
 * Converts batches to a property list of base64 data elements and back. Writing has two levels:
 * element() renders one batch, and encodeElements() frames rendered ones, so a caller can keep
 * elements and reuse them. Reading walks the text once with Reader and accepts the file as a whole
 * or not at all.
 */
#include "MorvithSDK/StoredLogsFile.h"

#include "Extension/Data+Encoding.h"

namespace Morvith::StoredLogsFile {

namespace {

constexpr std::string_view kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                     "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                     "<plist version=\"1.0\">\n";

// Reads the subset of XML a property list of data elements uses.
class Reader final {
public:
    // Only a view is kept, and the tag names and texts handed out point into it, so the text must
    // outlive the reader and its results.
    explicit Reader(std::string_view text) : text_(text) {}

    void skipMisc() {
        for (;;) {
            skipSpace();
            if (startsWith("<?"))
                skipPast("?>");
            else if (startsWith("<!--"))
                skipPast("-->");
            else if (startsWith("<!"))
                skipPast(">");
            else
                return;
        }
    }

    // The next tag when it is one: its name, whether it closes (</name>) and whether it is empty (<name/>).
    struct Tag {
        std::string_view name;
        bool closing = false;
        bool empty = false;
    };
    std::optional<Tag> tag() {
        skipMisc();
        if (!startsWith("<"))
            return std::nullopt;
        const size_t end = text_.find('>', at_);
        if (end == std::string_view::npos)
            return std::nullopt;
        std::string_view inside = text_.substr(at_ + 1, end - at_ - 1);
        // The position moves only once a complete tag is found; a missing "<" or ">" leaves it
        // where the tag should have begun.
        at_ = end + 1;
        Tag result;
        if (inside.starts_with("/")) {
            result.closing = true;
            inside.remove_prefix(1);
        }
        if (inside.ends_with("/")) {
            result.empty = true;
            inside.remove_suffix(1);
        }
        // Attributes are cut off, so the inside "plist version="1.0"" yields the name "plist".
        const size_t nameEnd = inside.find_first_of(" \t\r\n");
        result.name = inside.substr(0, nameEnd);
        return result;
    }

    // Text up to the next "<".
    std::string_view text() {
        const size_t end = text_.find('<', at_);
        const size_t stop = end == std::string_view::npos ? text_.size() : end;
        std::string_view result = text_.substr(at_, stop - at_);
        // Stops in front of the "<", so the following tag() call reads the closing tag.
        at_ = stop;
        return result;
    }

    bool atEnd() {
        skipMisc();
        return at_ >= text_.size();
    }

private:
    void skipSpace() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n'))
            ++at_;
    }
    bool startsWith(std::string_view prefix) const { return text_.substr(at_).starts_with(prefix); }
    void skipPast(std::string_view end) {
        const size_t found = text_.find(end, at_);
        // A missing terminator moves to the end of the text and not beyond it; substr() in
        // startsWith() would throw for a position past the end.
        at_ = found == std::string_view::npos ? text_.size() : found + end.size();
    }

    std::string_view text_;
    size_t at_ = 0;
};

// Does not look at "empty": callers for which <name/> differs from <name> test that themselves.
bool isTag(const std::optional<Reader::Tag>& tag, std::string_view name, bool closing) {
    return tag && tag->name == name && tag->closing == closing;
}

} // namespace

std::string element(std::string_view batch) {
    const std::string base64 = base64String(byteSpan(batch));
    std::string text = "\t<data>\n";
    // Lines hold 68 characters, a multiple of 4, so no base64 group is split. A batch of 60 bytes
    // encodes to 80 characters and fills one line of 68 and one of 12, where append() stops at the
    // end by itself.
    for (size_t at = 0; at < base64.size(); at += 68) {
        text += '\t';
        text.append(base64, at, 68);
        text += '\n';
    }
    text += "\t</data>\n";
    return text;
}

std::string encodeElements(const std::vector<const std::string*>& elements) {
    constexpr std::string_view kFooter = "</array>\n</plist>\n";
    // The 8 is the length of the "<array>" line with its newline. The sum is the exact final size,
    // so the text is allocated once. The pointers must not be null.
    size_t size = kHeader.size() + 8 + kFooter.size();
    for (const auto* entry : elements)
        size += entry->size();
    std::string text;
    text.reserve(size);
    text += kHeader;
    text += "<array>\n";
    for (const auto* entry : elements)
        text += *entry;
    text += kFooter;
    return text;
}

std::string encode(const std::vector<std::string>& batches) {
    std::vector<std::string> elements;
    elements.reserve(batches.size());
    for (const auto& batch : batches)
        elements.push_back(element(batch));
    // Pointers are taken once all elements are in place, since adding to a vector can move its
    // strings; "elements" must live until the text is built.
    std::vector<const std::string*> pointers;
    for (const auto& entry : elements)
        pointers.push_back(&entry);
    return encodeElements(pointers);
}

// An absent result means the text is not such a list, while an empty vector means a valid list
// without batches. One bad element rejects the whole text.
std::optional<std::vector<std::string>> decode(std::string_view text) {
    Reader reader(text);
    auto plist = reader.tag();
    if (!isTag(plist, "plist", false) || plist->empty)
        return std::nullopt;
    auto array = reader.tag();
    if (!isTag(array, "array", false))
        return std::nullopt;
    std::vector<std::string> batches;
    // An empty <array/> has no closing tag to look for, so the loop is skipped.
    if (!array->empty) {
        for (;;) {
            auto element = reader.tag();
            if (isTag(element, "array", true))
                break;
            if (!isTag(element, "data", false))
                return std::nullopt;
            if (element->empty) {
                // <data/> stands for an empty batch and keeps its place in the list.
                batches.emplace_back();
                continue;
            }
            // The option lets the decoder pass over the tabs and newlines that element() puts
            // between the lines.
            auto bytes = base64Decoded(reader.text(), Base64Decoding::ignoreUnknownCharacters);
            if (!bytes || !isTag(reader.tag(), "data", true))
                return std::nullopt;
            batches.push_back(textOf(*bytes));
        }
    }
    // Requiring the closing tag and nothing but markup to skip after it rejects a file that was
    // cut off while being written.
    if (!isTag(reader.tag(), "plist", true) || !reader.atEnd())
        return std::nullopt;
    return batches;
}

} // namespace Morvith::StoredLogsFile
