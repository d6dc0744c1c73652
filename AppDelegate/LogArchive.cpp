#include "AppDelegate/LogArchive.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace fs = std::filesystem;

namespace {

Error failure(const std::string& what) {
    return Error(std::string(LogArchive::kErrorDomain), 1, what);
}

zip_fileinfo fileInfo(const fs::path& path) {
    zip_fileinfo info{};
    struct stat status {};
    const std::time_t seconds = ::stat(path.c_str(), &status) == 0 ? status.st_mtime : std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    info.tmz_date.tm_sec = local.tm_sec;
    info.tmz_date.tm_min = local.tm_min;
    info.tmz_date.tm_hour = local.tm_hour;
    info.tmz_date.tm_mday = local.tm_mday;
    info.tmz_date.tm_mon = local.tm_mon;
    info.tmz_date.tm_year = local.tm_year + 1900;
    return info;
}

class Writer final {
public:
    explicit Writer(const fs::path& archive) : file_(zipOpen64(archive.c_str(), APPEND_STATUS_CREATE)) {}
    ~Writer() {
        if (file_)
            zipClose(file_, nullptr);
    }
    [[nodiscard]] bool isOpen() const { return file_ != nullptr; }

    std::optional<Error> addFolder(const std::string& name, const fs::path& source) {
        const zip_fileinfo info = fileInfo(source);
        if (zipOpenNewFileInZip64(file_, (name + "/").c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0) !=
            ZIP_OK)
            return failure("cannot add the folder " + name);
        zipCloseFileInZip(file_);
        return std::nullopt;
    }

    std::optional<Error> addFile(const std::string& name, const fs::path& source) {
        std::ifstream in(source, std::ios::binary);
        if (!in)
            return failure("cannot read " + source.string());
        std::error_code error;
        const auto size = fs::file_size(source, error);
        const int large = !error && size >= 0xffffffffULL ? 1 : 0;
        const zip_fileinfo info = fileInfo(source);
        if (zipOpenNewFileInZip64(file_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION, large) != ZIP_OK)
            return failure("cannot add " + name);
        char buffer[64 * 1024];
        std::optional<Error> result;
        while (in) {
            in.read(buffer, sizeof buffer);
            const auto count = in.gcount();
            if (count > 0 && zipWriteInFileInZip(file_, buffer, static_cast<unsigned>(count)) != ZIP_OK) {
                result = failure("cannot write " + name);
                break;
            }
        }
        if (!result && in.bad())
            result = failure("cannot read " + source.string());
        if (zipCloseFileInZip(file_) != ZIP_OK && !result)
            result = failure("cannot finish " + name);
        return result;
    }

    std::optional<Error> close() {
        const int status = zipClose(file_, nullptr);
        file_ = nullptr;
        return status == ZIP_OK ? std::nullopt : std::optional<Error>(failure("cannot finish the archive"));
    }

private:
    zipFile file_;
};

std::optional<Error> addItem(Writer& writer, const fs::path& item) {
    std::error_code error;
    const auto status = fs::symlink_status(item, error);
    if (error || fs::is_symlink(status))
        return std::nullopt;
    const std::string name = item.filename().string();
    if (fs::is_regular_file(status))
        return writer.addFile(name, item);
    if (!fs::is_directory(status))
        return std::nullopt;

    if (auto failed = writer.addFolder(name, item))
        return failed;
    fs::recursive_directory_iterator walk(item, fs::directory_options::skip_permission_denied, error);
    if (error)
        return failure("cannot list " + item.string());
    for (const auto end = fs::recursive_directory_iterator(); walk != end; walk.increment(error)) {
        if (error)
            return failure("cannot list " + item.string());
        const auto entry = walk->symlink_status(error);
        if (error || fs::is_symlink(entry))
            continue;
        const std::string relative = name + "/" + fs::relative(walk->path(), item).generic_string();
        if (fs::is_directory(entry)) {
            if (auto failed = writer.addFolder(relative, walk->path()))
                return failed;
        } else if (fs::is_regular_file(entry)) {
            if (auto failed = writer.addFile(relative, walk->path()))
                return failed;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<Error> LogArchive::zip(const std::vector<fs::path>& items, const fs::path& archive) {
    // Written under a hidden name of its own and renamed into place whole: a reader of the archive's name never
    // meets half an archive, and two writers never share one file.
    static std::atomic<unsigned> serial{0};
    const fs::path partial =
        archive.parent_path() / ("." + archive.filename().string() + "." + std::to_string(::getpid()) + "-" +
                                 std::to_string(serial.fetch_add(1)) + ".part");
    std::optional<Error> result;
    {
        Writer writer(partial);
        if (!writer.isOpen())
            return failure("cannot create " + archive.string());
        for (const auto& item : items) {
            if ((result = addItem(writer, item)))
                break;
        }
        if (!result)
            result = writer.close();
    }
    std::error_code error;
    if (!result) {
        fs::rename(partial, archive, error);
        if (error)
            result = failure("cannot finish " + archive.string() + ": " + error.message());
    }
    if (result)
        fs::remove(partial, error);
    return result;
}

std::shared_ptr<const void> LogArchive::removeWhenReleased(fs::path item) {
    return std::shared_ptr<const void>(nullptr, [item = std::move(item)](const void*) {
        std::error_code ignored;
        fs::remove_all(item, ignored);
    });
}
