#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct LocalizedEntry {
    std::string_view key;
    std::string_view text;
};

// The text table "Localizable" behind the generated accessors (Resources/Localizable.h). A key is answered by the
// table of the chosen language when one is installed, else by the English table built into the program, else by
// the key itself, which is reported once. Nothing is cached: every call looks the text up again, so a change of
// language shows at the next call.
class LocalizedTable final {
public:
    // Answers a key from the chosen language's table; nothing means "not in that table".
    using LanguageLookup = std::function<std::optional<std::string>(std::string_view key)>;
    using MissingKeyReporter = std::function<void(std::string_view key)>;

    LocalizedTable() = delete;

    // The raw text of a key (no formatting).
    [[nodiscard]] static std::string text(std::string_view key);
    // The text of a key passed through the formatter, without and with the argument.
    [[nodiscard]] static std::string formatted(std::string_view key);
    [[nodiscard]] static std::string formatted(std::string_view key, std::string_view argument);

    [[nodiscard]] static std::optional<std::string_view> builtInText(std::string_view key);
    // Every built-in entry, sorted by key.
    [[nodiscard]] static std::span<const LocalizedEntry> builtInEntries();

    // The language set-up installs the chosen language's table here; an empty function removes it.
    static void setLanguageLookup(LanguageLookup lookup);
    // Where a key without any text is reported (the log by default); each key is reported once per process.
    static void setMissingKeyReporter(MissingKeyReporter reporter);
};
