#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The "Localizable" table of a language resource folder ("<code>.lproj/Localizable.strings"): "key" = "text"; pairs
// with C-style comments, the format of the built-in English table.
class LanguageTable final {
public:
    LanguageTable() = delete;

    using Entries = std::map<std::string, std::string, std::less<>>;

    // The pairs of a table's text; nothing when the text is malformed (a half entry, an unknown escape).
    [[nodiscard]] static std::optional<Entries> parse(std::string_view source);

    // The text of a key in the table of the language folder attached to the main bundle; nothing without a folder,
    // without that key, or when the folder's table cannot be read. Each folder's table is read once.
    [[nodiscard]] static std::optional<std::string> lookupInMainBundle(std::string_view key);
};
