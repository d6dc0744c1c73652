/*
 * Renames the member names of a JSON value between camel case and snake case, walking arrays and
 * objects recursively with one shared routine that takes the name conversion as a parameter. Only
 * names change; string values stay as they are. The two conversions are not exact inverses,
 * because a run of capitals is not restored: "myURL" becomes "my_url" and comes back as "myUrl".
 */
#include "Common/Storage/JSONKeyStrategy.h"

#include <rapidjson/document.h>
#include <utility>
#include <vector>

namespace {

// Plain ASCII tests, independent of the locale; the bytes of other UTF-8 characters pass through
// unchanged.
bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}
char toLower(char c) {
    return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
char toUpper(char c) {
    return isLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

size_t find(std::string_view text, size_t from, bool (*test)(char)) {
    for (size_t i = from; i < text.size(); ++i)
        if (test(text[i]))
            return i;
    return std::string_view::npos;
}

// Records nest a few levels; anything deeper than this is not one and is refused rather than walked.
constexpr int kMaxDepth = 64;

// Arrays and objects both count as a level: a value at depth 64 is still accepted, one at depth 65
// is refused. The first refusal ends the walk and leaves the names already converted as they are.
template <class Convert>
bool convertKeys(rapidjson::Value& value, rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>& allocator,
                 Convert convert, int depth = 0) {
    if (depth > kMaxDepth)
        return false;
    if (value.IsArray()) {
        for (auto& element : value.GetArray())
            if (!convertKeys(element, allocator, convert, depth + 1))
                return false;
        return true;
    }
    if (!value.IsObject())
        return true;
    for (auto& member : value.GetObject()) {
        std::string name = convert(std::string_view(member.name.GetString(), member.name.GetStringLength()));
        // The allocator gets its own copy of the name, because the local string ends with this
        // loop pass.
        member.name.SetString(name.data(), static_cast<rapidjson::SizeType>(name.size()), allocator);
        if (!convertKeys(member.value, allocator, convert, depth + 1))
            return false;
    }
    return true;
}

} // namespace

namespace JSONKeyStrategy {

std::string toSnakeCase(std::string_view key) {
    if (key.empty())
        return {};
    // Words end before each upper-case letter; a run of capitals followed by a lower-case letter gives up its
    // last capital to the next word.
    std::vector<std::pair<size_t, size_t>> words;
    size_t wordStart = 0;
    // The search starts at the second character, so a leading capital opens no extra word:
    // "FileName" gives "file_name", without a leading underscore.
    size_t searchStart = 1;
    for (;;) {
        size_t upper = find(key, searchStart, isUpper);
        if (upper == std::string_view::npos)
            break;
        words.emplace_back(wordStart, upper);
        size_t lower = find(key, upper, isLower);
        // With no lower-case letter left, the rest is one word: "fileURL" splits into "file" and
        // "URL".
        if (lower == std::string_view::npos) {
            wordStart = upper;
            break;
        }
        if (lower == upper + 1) {
            wordStart = upper;
        } else {
            // In "myURLProperty" the capitals start at 2 and the next lower-case letter is at 6,
            // so "URL" is 2 to 5 and the next word starts at 5, with the "P".
            words.emplace_back(upper, lower - 1);
            wordStart = lower - 1;
        }
        searchStart = lower + 1;
    }
    words.emplace_back(wordStart, key.size());

    std::string result;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i)
            result.push_back('_');
        for (size_t c = words[i].first; c < words[i].second; ++c)
            result.push_back(toLower(key[c]));
    }
    return result;
}

std::string fromSnakeCase(std::string_view key) {
    size_t first = key.find_first_not_of('_');
    if (first == std::string_view::npos)
        return std::string(key);
    size_t last = key.find_last_not_of('_');
    std::string_view middle = key.substr(first, last - first + 1);

    std::vector<std::string_view> parts;
    // Empty parts between repeated underscores are skipped, so "a__b" gives "aB".
    for (size_t start = 0; start <= middle.size();) {
        size_t end = middle.find('_', start);
        if (end == std::string_view::npos)
            end = middle.size();
        if (end > start)
            parts.push_back(middle.substr(start, end - start));
        start = end + 1;
    }
    std::string joined;
    // A single part keeps its capitals, so "fileName" is unchanged. With several parts each is
    // lower-cased first: "File_NAME" gives "fileName".
    if (parts.size() == 1) {
        joined = std::string(middle);
    } else {
        for (size_t i = 0; i < parts.size(); ++i) {
            for (size_t c = 0; c < parts[i].size(); ++c) {
                char ch = parts[i][c];
                joined.push_back(i > 0 && c == 0 ? toUpper(ch) : toLower(ch));
            }
        }
    }
    return std::string(key.substr(0, first)) + joined + std::string(key.substr(last + 1));
}

bool convertToSnakeCase(rapidjson::Value& value, rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>& allocator) {
    return convertKeys(value, allocator, toSnakeCase);
}

bool convertFromSnakeCase(rapidjson::Value& value, rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>& allocator) {
    return convertKeys(value, allocator, fromSnakeCase);
}

} // namespace JSONKeyStrategy
