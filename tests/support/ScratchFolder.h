/*
 * Gives a test a private folder on disk, plus static helpers that write and read whole files
 * anywhere. The folder lives exactly as long as the object, which can't be copied, so no second
 * owner removes it early.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

// A fresh folder under the system's temporary folder, removed with everything in it at the end of the test.
class ScratchFolder final {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velkor-test-XXXXXX").string();
        // mkdtemp replaces the X's inside pattern itself, so pattern holds the real name
        // afterwards. On failure path_ stays empty.
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code error;
        // A test may have taken away its own rights to the folder, which would block the removal.
        // The error_code overloads keep file system errors from throwing out of the destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     error);
        std::filesystem::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    static void write(const std::filesystem::path& file, std::string_view contents) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
    }
    // A file that can't be opened reads as empty text, just like an empty file.
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path path_;
};
