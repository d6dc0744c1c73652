#pragma once

#include <concepts>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A type the store can keep: a stable type name written into the file, and a text form it is written as and
// read back from (a failed conversion is an absent value).
template <class T>
concept LocalArchivable = requires(const T& object, std::string_view text) {
    { T::archiveClassName } -> std::convertible_to<std::string_view>;
    { object.archive() } -> std::same_as<std::optional<std::string>>;
    { T::unarchive(text) } -> std::same_as<std::optional<T>>;
};

// Keeps one object in a file of its own. The file holds a format line, the object's type name and its text
// form; it is replaced whole, so a failed save leaves the previous file as it was.
class StoreLocalFile final {
public:
    StoreLocalFile() = delete;

    struct Archive {
        std::string className;
        std::string contents;
    };

    // Absent data is an object that could not be archived: nothing is written. The folder must exist.
    // Failures are logged, not returned.
    static void saveDataToFile(const std::optional<Archive>& data, const std::filesystem::path& url);
    // Nothing, silently, for a file that cannot be read; nothing and a log line for one that is not an archive
    // or holds a type outside `classList`.
    [[nodiscard]] static std::optional<Archive> getDataFromFile(const std::filesystem::path& url,
                                                                const std::vector<std::string>& classList);

    template <LocalArchivable T> static void saveDataToFile(const T& data, const std::filesystem::path& url) {
        auto contents = data.archive();
        saveDataToFile(contents
                           ? std::optional<Archive>(Archive{std::string(T::archiveClassName), std::move(*contents)})
                           : std::nullopt,
                       url);
    }

    // The object when the file holds one of type T (and T is allowed by `classList`), else nothing.
    template <LocalArchivable T>
    [[nodiscard]] static std::optional<T> getDataFromFile(const std::filesystem::path& url,
                                                          const std::vector<std::string>& classList) {
        auto archive = getDataFromFile(url, classList);
        if (!archive || archive->className != T::archiveClassName)
            return std::nullopt;
        auto object = T::unarchive(archive->contents);
        if (!object)
            reportReadFailure("the contents of a " + archive->className + " could not be decoded");
        return object;
    }

private:
    static void reportReadFailure(const std::string& description);
};
