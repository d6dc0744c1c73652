// The updater's outside input: the package archive it unpacks and its argument vector. Unpacking may fail but
// must never write outside its folder; parsing keeps at most one pair per two strings.
#include "updater/Installer/PackageUnzipper.h"
#include "updater/UpdaterArguments.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    std::vector<std::string> arguments{"VelkorUpdater"};
    // Splits the input at zero bytes. The <= lets empty input, or input that ends in a zero byte,
    // still yield a last empty argument.
    for (size_t start = 0; start <= bytes.size();) {
        const size_t end = bytes.find('\0', start);
        arguments.push_back(bytes.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    const auto parsed = VelkorUpdater::UpdaterArguments::parse(arguments);
    // The program name is not counted: three strings after it make a vector of four, and (4 - 1) /
    // 2 allows one pair.
    if (parsed.pairs.size() > (arguments.size() - 1) / 2)
        std::abort();

    std::string pattern = (fs::temp_directory_path() / "velkor-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then names the new folder; if that fails, the
    // input is skipped.
    if (!::mkdtemp(pattern.data()))
        return 0;
    const fs::path folder = pattern;
    std::ofstream(folder / "p.zip", std::ios::binary) << bytes;
    fs::create_directory(folder / "out");
    VelkorUpdater::PackageUnzipper::Limits limits;
    limits.maxTotalBytes = 1 << 20;
    limits.maxEntries = 1000;
    (void)VelkorUpdater::PackageUnzipper::unpack(folder / "p.zip", folder / "out", limits);
    // An entry that climbs one level above "out" lands here, so a third name means the unpacking
    // left its folder.
    size_t beside = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        beside += entry.path().filename() != "p.zip" && entry.path().filename() != "out";
    // Removal comes before the abort, so the folder of a failing input is cleaned up too.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    if (beside != 0)
        std::abort();
    return 0;
}
