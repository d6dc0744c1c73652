#include "Resources/LanguageTable.h"

#include "Platform/Bundle.h"
#include "Platform/DiagnosticLog.h"

#include <fstream>
#include <mutex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* kTableFile = "Localizable.strings";

class Reader {
public:
    explicit Reader(std::string_view source) : source_(source) {}

    // Skips blanks and comments; false on an unterminated comment.
    bool skip() {
        while (pos_ < source_.size()) {
            const char c = source_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++pos_;
            } else if (source_.substr(pos_, 2) == "/*") {
                const auto end = source_.find("*/", pos_ + 2);
                if (end == std::string_view::npos)
                    return false;
                pos_ = end + 2;
            } else if (source_.substr(pos_, 2) == "//") {
                const auto end = source_.find('\n', pos_);
                pos_ = end == std::string_view::npos ? source_.size() : end + 1;
            } else {
                return true;
            }
        }
        return true;
    }
    bool atEnd() const { return pos_ >= source_.size(); }
    bool take(char c) {
        if (pos_ < source_.size() && source_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    std::optional<std::string> quoted() {
        if (!take('"'))
            return std::nullopt;
        std::string text;
        while (pos_ < source_.size()) {
            const char c = source_[pos_++];
            if (c == '"')
                return text;
            if (c != '\\') {
                text.push_back(c);
                continue;
            }
            if (pos_ >= source_.size())
                return std::nullopt;
            switch (source_[pos_++]) {
            case '"':
                text.push_back('"');
                break;
            case '\\':
                text.push_back('\\');
                break;
            case 'n':
                text.push_back('\n');
                break;
            case 't':
                text.push_back('\t');
                break;
            case 'r':
                text.push_back('\r');
                break;
            default:
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

private:
    std::string_view source_;
    size_t pos_ = 0;
};

struct Cache {
    std::mutex mutex;
    std::map<fs::path, std::optional<LanguageTable::Entries>> tables;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

std::optional<LanguageTable::Entries> readTable(const fs::path& folder) {
    std::ifstream in(folder / kTableFile, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    auto entries = LanguageTable::parse(text.str());
    if (!entries)
        diagnosticLog(DiagnosticLevel::warning,
                      "Localizable: the table of " + folder.string() + " cannot be read; its texts are not used");
    return entries;
}

} // namespace

std::optional<LanguageTable::Entries> LanguageTable::parse(std::string_view source) {
    Reader reader(source);
    Entries entries;
    while (true) {
        if (!reader.skip())
            return std::nullopt;
        if (reader.atEnd())
            return entries;
        auto key = reader.quoted();
        if (!key || !reader.skip() || !reader.take('=') || !reader.skip())
            return std::nullopt;
        auto text = reader.quoted();
        if (!text || !reader.skip() || !reader.take(';'))
            return std::nullopt;
        entries.insert_or_assign(std::move(*key), std::move(*text));
    }
}

std::optional<std::string> LanguageTable::lookupInMainBundle(std::string_view key) {
    const auto bundle = Bundle::main();
    const auto folder = bundle ? bundle->languageBundle() : std::nullopt;
    if (!folder)
        return std::nullopt;
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    auto found = c.tables.find(*folder);
    if (found == c.tables.end())
        found = c.tables.emplace(*folder, readTable(*folder)).first;
    if (!found->second)
        return std::nullopt;
    const auto entry = found->second->find(key);
    if (entry == found->second->end())
        return std::nullopt;
    return entry->second;
}
