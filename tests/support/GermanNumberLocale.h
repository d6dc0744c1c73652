#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// The process's C locale set to German numbers ("1,50") for the lifetime of the object, as the toolkit sets it from
// the environment of a German desktop. The locale is compiled once per test process into a private folder, so the
// test does not depend on the locales the machine happens to have generated.
class GermanNumberLocale final {
public:
    GermanNumberLocale() {
        const char* previous = std::setlocale(LC_NUMERIC, nullptr);
        previous_ = previous ? previous : "C";
        const std::string& folder = compiledFolder();
        if (folder.empty())
            return;
        ::setenv("LOCPATH", folder.c_str(), 1);
        active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr &&
                  std::string(std::localeconv()->decimal_point) == ",";
    }
    ~GermanNumberLocale() {
        std::setlocale(LC_NUMERIC, previous_.c_str());
        ::unsetenv("LOCPATH");
    }
    GermanNumberLocale(const GermanNumberLocale&) = delete;
    GermanNumberLocale& operator=(const GermanNumberLocale&) = delete;

    // False when the locale could not be built or set: the caller fails the test rather than pass on the C locale.
    [[nodiscard]] bool active() const { return active_; }

private:
    static const std::string& compiledFolder() {
        static const std::string folder = [] {
            std::string pattern = (std::filesystem::temp_directory_path() / "velkor-locale-XXXXXX").string();
            if (!::mkdtemp(pattern.data()))
                return std::string();
            const std::string command = "localedef -i de_DE -f UTF-8 '" + pattern + "/de_DE.UTF-8' >/dev/null 2>&1";
            if (std::system(command.c_str()) != 0)
                return std::string();
            static const struct Remover {
                std::string path;
                ~Remover() {
                    std::error_code error;
                    std::filesystem::remove_all(path, error);
                }
            } remover{pattern};
            return pattern;
        }();
        return folder;
    }

    std::string previous_;
    bool active_ = false;
};
