#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileHandle.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// The local file-system functions of the transfer engine. Stateless; callable from any thread. Local items are
// paths; records keep them as file URL texts (fileURL / filePath convert).
class FileTransferFileUntil final {
public:
    FileTransferFileUntil() = delete;

    static constexpr std::string_view kDownloadingSuffix = ".downloading";
    // The longest name, in bytes, that the usual Linux file systems hold.
    static constexpr std::size_t kNameMax = 255;

    // The temporary name of a file a download is writing: the name with ".downloading" added, its end cut and
    // marked with a short digest of the whole name when that would pass `nameMax` bytes.
    [[nodiscard]] static std::string downloadingName(const std::string& name, std::size_t nameMax = kNameMax);
    // The final name of a temporary file: `expected` when the file is its twin, else the twin without the suffix.
    [[nodiscard]] static std::string finalNameOf(const std::string& twin, const std::string& expected,
                                                 std::size_t nameMax = kNameMax);
    // The longest name, in bytes, that the file system holding the folder takes (eCryptfs takes 143); kNameMax
    // when it cannot be told.
    [[nodiscard]] static std::size_t nameMaxAt(int folder);
    [[nodiscard]] static std::size_t nameMaxOf(const std::filesystem::path& folder);
    // "base(n).ext" ("base.ext" for n = 0) cut to `nameMax` bytes: the base is shortened, never inside a UTF-8
    // character, so that the "(n)" and the extension stay.
    [[nodiscard]] static std::string numberedName(const std::string& name, uint64_t n, std::size_t nameMax = kNameMax);

    struct FileDetail {
        std::optional<uint64_t> size;
        // Seconds since 1970, fraction kept.
        std::optional<double> modificationTime;
    };
    // Of the item, links followed (what reading it yields); nothing on failure.
    [[nodiscard]] static FileDetail getFileDetailInfo(const std::filesystem::path& path);

    // Removes the item, a folder with its contents; false when nothing was removed.
    static bool removeFilePath(const std::filesystem::path& path);
    static bool removeFile(const std::string& url);
    // Exists and is a folder, links followed.
    [[nodiscard]] static bool isDirectory(const std::filesystem::path& path);

    // Told each file in turn; false stops the walk.
    using FileVisitor = std::function<bool(const std::filesystem::path&)>;
    // Every file that getFiles lists, in its order, without building the list: a folder may hold millions of
    // files, and a walk can stop at the first one too many. False when a visitor stopped it. Inside a folder, a
    // link is followed (its files listed under the link's name) when what it names lies inside the chosen folder
    // and is not a folder the walk is inside of already; any other link is told to `leftOut` and not followed.
    static bool forEachFile(const std::filesystem::path& path, const FileVisitor& visit,
                            const FileVisitor& leftOut = nullptr);
    // What a walk left out as the user reads it: the first three names, then how many more ("a, b, c (+2)").
    [[nodiscard]] static std::string leftOutNames(const std::vector<std::string>& names);
    // The item itself, or every file below it when it is a folder.
    [[nodiscard]] static std::vector<std::filesystem::path> getFiles(const std::filesystem::path& path);
    // Every file below the folder, hidden ones included; folders never appear; empty when it cannot be listed.
    [[nodiscard]] static std::vector<std::filesystem::path> getAllFiles(const std::filesystem::path& directory);
    [[nodiscard]] static std::vector<std::string> getAllFilePaths(const std::filesystem::path& directory);

    // What follows the last occurrence of `basePath` in the path, without "/" at either end; the last component
    // when the base is empty; empty when the base does not occur.
    [[nodiscard]] static std::string relativePath(const std::filesystem::path& path, const std::string& basePath);

    // Peer text: percent-decoded until stable, backslash runs made one "/", one leading "/" dropped.
    [[nodiscard]] static std::string decodePercentEncoding(std::string_view text);

    // The name itself, else "base(n).ext" for n = 1, 2, ... (cut to the folder's name limit): the first for which
    // neither it nor its ".downloading" twin exists in the folder.
    [[nodiscard]] static std::string uniqueFileName(const std::filesystem::path& directory, const std::string& name);

    // "file://" and the percent-encoded absolute path.
    [[nodiscard]] static std::string fileURL(const std::filesystem::path& path);
    // The path of a file URL; nothing for any other URL.
    [[nodiscard]] static std::optional<std::filesystem::path> filePath(std::string_view url);
    // The path of a file URL; any other text is taken as a path already.
    [[nodiscard]] static std::filesystem::path localPath(const std::string& url);

    // Bytes free to an unprivileged writer on the file system that holds `target` (or its nearest existing
    // folder); nothing when it cannot be told.
    [[nodiscard]] static std::optional<uint64_t> freeSpace(const std::filesystem::path& target);
    // Where downloads go when the window names no folder.
    [[nodiscard]] static std::filesystem::path documentsFolder();

    // ---- Peer paths kept inside a local folder (FileTransferFileUntil+Confined.cpp)

    // A path named by the peer, decoded as above, as a relative path of checked components: none empty, ".",
    // "..", holding NUL or naming a drive ("C:"), and no leading "/". Nothing when any check fails.
    [[nodiscard]] static std::optional<std::filesystem::path> confinedPath(std::string_view peerPath);
    // The local folder that confined paths are used relative to.
    [[nodiscard]] static FileTransferFileHandle openFolder(const std::filesystem::path& folder);
    // The folder that holds the last component of `relative`, walked from `folder` without following links
    // (missing folders made when `createFolders`). Invalid, with -errno, on failure.
    [[nodiscard]] static FileTransferFileHandle openConfinedParent(int folder, const std::filesystem::path& relative,
                                                                   bool createFolders);
    // The item itself opened with O_NOFOLLOW added to `flags`.
    [[nodiscard]] static FileTransferFileHandle openConfined(int folder, const std::filesystem::path& relative,
                                                             int flags, mode_t mode, bool createFolders);
    // uniqueFileName inside an open folder, links not followed.
    [[nodiscard]] static std::string uniqueFileNameAt(int folder, const std::string& name);
    // Renames `from` in the open folder to `wanted`, or to its first free numbered variant when something holds that
    // name; never replaces anything. The name taken, or nothing.
    [[nodiscard]] static std::optional<std::string> renameToFreeName(int folder, const std::string& from,
                                                                     const std::string& wanted);
    // Makes every folder of `relative`; 0 or -errno (-EEXIST when a component is a file or a link).
    [[nodiscard]] static int createConfinedFolders(int folder, const std::filesystem::path& relative);
    // Removes the item named `name` in the open folder, a folder with its contents; a link is removed itself and
    // never followed. 0 or -errno (-ENOENT when there is nothing).
    [[nodiscard]] static int removeItemAt(int folder, const std::string& name);
    // removeItemAt for the last component of `relative`, its folders walked without following links (-EEXIST
    // when one of them is a file or a link).
    [[nodiscard]] static int removeConfined(int folder, const std::filesystem::path& relative);

private:
    // The name, else its numbered variants, until `taken` says one and its ".downloading" twin are free.
    [[nodiscard]] static std::string
    firstFreeName(const std::string& name, const std::function<bool(const std::string&)>& taken, std::size_t nameMax);
};
