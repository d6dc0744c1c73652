/*
 * Packs an installed copy of the program into a zip and offers it as an update. offerUpdateFrom
 * checks the folder, lists its entries, writes the zip in a temporary folder, reads it back into
 * memory and hands it to publishRelease. That method fills in digest and address, stores the
 * package and then sets the release on the account. File system failures come back as error codes
 * and end as an empty result with a reason, not as exceptions.
 */
#include "DevService/DevService.h"
#include "DevService/ReleasePackageEndpoints.h"
#include "Extension/Data+Encoding.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace fs = std::filesystem;

namespace {

// EVP_Digest sets length to the bytes it wrote, 16 for MD5; the rest of the larger buffer must not
// reach the hex text.
std::string md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    return hexString(std::span<const std::uint8_t>(digest, length));
}

struct PackageEntry {
    std::string name;
    fs::path source;
    bool folder = false;
    bool executable = false;
};

// Folders and files of the installation in a stable order; links are followed (the updater unpacks none), and
// what a link cannot reach is left out.
std::vector<PackageEntry> installationEntries(const fs::path& root, std::error_code& error) {
    std::vector<PackageEntry> entries;
    // A failure to open the root or to step on ends the loop with error set and the list
    // incomplete, so the caller must test error before using the result.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        // Lexically: a link keeps its own name.
        const std::string name = it->path().lexically_relative(root).generic_string();
        std::error_code ignored;
        if (it->is_directory(ignored)) {
            entries.push_back({name + "/", it->path(), true, false});
        } else if (it->is_regular_file(ignored)) {
            // stat follows links, so a linked program gets the mode of its target. Only the
            // owner's execute bit counts.
            struct stat status {};
            const bool executable = ::stat(it->path().c_str(), &status) == 0 && (status.st_mode & S_IXUSR);
            entries.push_back({name, it->path(), false, executable});
        }
    }
    // The iteration order is unspecified, so sorting makes it repeatable. It also puts a folder
    // before its contents, as "bin/" is a prefix of "bin/Velkor".
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return entries;
}

// The zip as a Unix zip tool writes it: each entry with its mode, so the programs stay programs.
bool writeZip(const fs::path& file, const std::vector<PackageEntry>& entries) {
    zipFile zip = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool written = true;
    for (const auto& entry : entries) {
        zip_fileinfo info{};
        const unsigned mode = entry.folder ? (S_IFDIR | 0755) : (S_IFREG | (entry.executable ? 0755 : 0644));
        // Zip keeps the Unix mode in the upper 16 bits of the external attributes: a program's
        // 0100755 is 0x81ED and becomes 0x81ED0000.
        info.external_fa = uLong(mode) << 16;
        // The upper byte 3 names Unix as the host system, which tells unpackers to read those bits
        // as a mode; the lower byte 20 stands for zip version 2.0.
        const uLong madeOnUnix = (3u << 8) | 20u;
        if (zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                    madeOnUnix, 0, 1) != ZIP_OK) {
            written = false;
            break;
        }
        if (!entry.folder) {
            std::ifstream in(entry.source, std::ios::binary);
            const std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A source that could not be opened has its fail bit set without end of file, and that
            // spoils the whole package. An empty file is fine and just has no data to write.
            if (!in.good() && !in.eof())
                written = false;
            else if (!contents.empty() &&
                     zipWriteInFileInZip(zip, contents.data(), unsigned(contents.size())) != ZIP_OK)
                written = false;
        }
        // Runs after a failed write too, so the entry is closed before the loop ends.
        zipCloseFileInZip(zip);
        if (!written)
            break;
    }
    // zipClose stands first so that the short circuit cannot skip it: it writes the central
    // directory and frees the handle, even when an entry failed.
    return zipClose(zip, nullptr) == ZIP_OK && written;
}

} // namespace

std::optional<DevServiceRelease> DevService::offerUpdateFrom(const fs::path& installation, std::string* error) {
    const auto fail = [&](std::string reason) -> std::optional<DevServiceRelease> {
        if (error)
            *error = std::move(reason);
        return std::nullopt;
    };
    std::error_code failure;
    const fs::path root = fs::canonical(installation, failure);
    if (failure || !fs::is_regular_file(root / "bin/Velkor", failure))
        return fail("no installation at " + installation.string() + " (bin/Velkor is missing)");
    const auto entries = installationEntries(root, failure);
    if (failure)
        return fail("cannot read " + root.string() + ": " + failure.message());

    // A writable array, because mkdtemp replaces the X characters in place.
    char folder[] = "/tmp/devservice-package-XXXXXX";
    if (!::mkdtemp(folder))
        return fail("no temporary folder for the package");
    const fs::path file = fs::path(folder) / "Velkor.zip";
    const bool written = writeZip(file, entries);
    std::ifstream in(file, std::ios::binary);
    std::string package((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The package is in memory by now, so the folder can go. Success is tested only afterwards,
    // which cleans up on the failing path as well.
    fs::remove_all(folder, failure);
    if (!written || package.empty())
        return fail("cannot make the package of " + root.string());

    DevServiceRelease release;
    release.versionName = "99.0.0";
    release.versionCode = 990000;
    release.changeLogs = {"A release DevService made from " + root.string() + "."};
    release.offeredOnce = true;
    return publishRelease(std::move(package), std::move(release));
}

DevServiceRelease DevService::publishRelease(std::string package, DevServiceRelease release, const std::string& name) {
    // Must come before the package is moved away below. A digest the caller has set is kept as
    // given.
    if (release.md5.empty())
        release.md5 = md5Hex(package);
    release.url = address() + std::string(DevServiceReleasePackages::kPrefix) + name;
    // Stored before the account names the release, so a client that sees the new address finds the
    // package behind it.
    hook().setPackage(name, std::move(package));
    hook().updateAccount([&](DevServiceAccount& account) { account.release = release; });
    return release;
}
