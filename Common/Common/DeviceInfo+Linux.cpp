#include "Common/Common/DeviceInfo.h"
#include "Platform/DiagnosticLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/utsname.h>
#include <system_error>

// Every fact comes from a file of the system (or uname), read directly: no command is run.
namespace fs = std::filesystem;

namespace {

fs::path under(const fs::path& root, std::string_view path) {
    return root / fs::path(path).relative_path();
}

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

std::string trimmed(std::string_view text) {
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

std::string firstLine(const fs::path& path) {
    auto text = readFile(path);
    if (!text)
        return {};
    return trimmed(std::string_view(*text).substr(0, text->find('\n')));
}

// KEY=value lines of os-release and machine-info: values may be quoted and use backslash escapes.
std::map<std::string, std::string> keyValues(const fs::path& path) {
    std::map<std::string, std::string> values;
    auto text = readFile(path);
    if (!text)
        return values;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string::npos)
            continue;
        std::string key = trimmed(std::string_view(line).substr(0, equals));
        std::string_view raw = std::string_view(line).substr(equals + 1);
        std::string value;
        char quote = 0;
        for (size_t i = 0; i < raw.size(); ++i) {
            const char c = raw[i];
            if (quote == 0 && (c == '"' || c == '\'')) {
                quote = c;
            } else if (quote != 0 && c == quote) {
                quote = 0;
            } else if (c == '\\' && quote != '\'' && i + 1 < raw.size()) {
                value.push_back(raw[++i]);
            } else {
                value.push_back(c);
            }
        }
        values[std::move(key)] = trimmed(value);
    }
    return values;
}

std::map<std::string, std::string> osRelease(const fs::path& root) {
    auto values = keyValues(under(root, "/etc/os-release"));
    return values.empty() ? keyValues(under(root, "/usr/lib/os-release")) : values;
}

std::string kernelRelease(const fs::path& root) {
    std::string release = firstLine(under(root, "/proc/sys/kernel/osrelease"));
    if (release.empty() && root == "/") {
        utsname names{};
        if (::uname(&names) == 0)
            release = names.release;
    }
    return release;
}

std::string hostName(const fs::path& root) {
    // The name the user gave the computer, when set, else its host name.
    auto info = keyValues(under(root, "/etc/machine-info"));
    if (auto pretty = info.find("PRETTY_HOSTNAME"); pretty != info.end() && !pretty->second.empty())
        return pretty->second;
    std::string name = firstLine(under(root, "/proc/sys/kernel/hostname"));
    if (name.empty() && root == "/") {
        utsname names{};
        if (::uname(&names) == 0)
            name = names.nodename;
    }
    return name;
}

// Up to three leading numbers of a version text, missing ones as 0: "12" gives 12.0.0, "6.1.0-18-amd64" 6.1.0.
// Each number as the release writes it: Ubuntu's "24.04" stays "24.04.0".
std::string threePartVersion(std::string_view text) {
    std::string parts[3] = {"0", "0", "0"};
    size_t at = 0;
    for (int part = 0; part < 3 && at < text.size(); ++part) {
        size_t end = at;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        if (end == at)
            break;
        parts[part] = std::string(text.substr(at, std::min<size_t>(end - at, 9)));
        if (end >= text.size() || text[end] != '.')
            break;
        at = end + 1;
    }
    return parts[0] + "." + parts[1] + "." + parts[2];
}

std::string cpuName(const fs::path& root) {
    auto text = readFile(under(root, "/proc/cpuinfo"));
    if (!text)
        return {};
    std::map<std::string, std::string> firstOf;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        firstOf.emplace(trimmed(std::string_view(line).substr(0, colon)),
                        trimmed(std::string_view(line).substr(colon + 1)));
    }
    for (const char* key : {"model name", "Hardware", "cpu model", "Processor", "cpu"}) {
        if (auto found = firstOf.find(key); found != firstOf.end() && !found->second.empty())
            return found->second;
    }
    return {};
}

// Installed memory in whole gigabytes, the way a hardware profile states it ("16"); empty when unknown.
std::string memoryGigabytes(const fs::path& root) {
    auto text = readFile(under(root, "/proc/meminfo"));
    if (!text)
        return {};
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        unsigned long long kib = 0;
        if (std::sscanf(line.c_str(), "MemTotal: %llu kB", &kib) == 1 && kib > 0)
            return std::to_string(
                static_cast<unsigned long long>(std::ceil(static_cast<double>(kib) / (1024.0 * 1024.0))));
    }
    return {};
}

std::string interfaceAddress(const fs::path& root, const std::string& interface) {
    std::string address = firstLine(under(root, "/sys/class/net") / interface / "address");
    if (address.size() != 17 || address == "00:00:00:00:00:00")
        return {};
    return address;
}

std::string macAddress(const fs::path& root) {
    // The interface of the default route first, then the physical interfaces by name.
    if (auto routes = readFile(under(root, "/proc/net/route"))) {
        std::istringstream lines(*routes);
        std::string line;
        std::getline(lines, line); // header
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string interface, destination, gateway;
            unsigned flags = 0;
            if (!(fields >> interface >> destination >> gateway >> std::hex >> flags))
                continue;
            if (destination == "00000000" && (flags & 0x1)) {
                if (auto address = interfaceAddress(root, interface); !address.empty())
                    return address;
            }
        }
    }
    std::vector<std::string> physical;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(under(root, "/sys/class/net"), error)) {
        std::error_code ignored;
        if (fs::exists(entry.path() / "device", ignored))
            physical.push_back(entry.path().filename().string());
    }
    std::sort(physical.begin(), physical.end());
    for (const auto& interface : physical) {
        if (auto address = interfaceAddress(root, interface); !address.empty())
            return address;
    }
    diagnosticLog(DiagnosticLevel::error, "device information: no network interface with a hardware address");
    return {};
}

// Vendor and device names from the PCI id database, when it is installed.
std::optional<std::string> pciName(const fs::path& root, std::string_view vendor, std::string_view device) {
    for (const char* database : {"/usr/share/misc/pci.ids", "/usr/share/hwdata/pci.ids"}) {
        std::ifstream in(under(root, database));
        if (!in)
            continue;
        std::string vendorName;
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line.front() == '#')
                continue;
            if (line.front() != '\t') {
                if (!vendorName.empty())
                    return vendorName + " " + std::string(device);
                if (line.size() > 6 && line.compare(0, 4, vendor) == 0)
                    vendorName = trimmed(std::string_view(line).substr(4));
            } else if (!vendorName.empty() && line.size() > 7 && line[1] != '\t' && line.compare(1, 4, device) == 0) {
                return vendorName + " " + trimmed(std::string_view(line).substr(5));
            }
        }
        if (!vendorName.empty())
            return vendorName + " " + std::string(device);
        return std::nullopt;
    }
    return std::nullopt;
}

std::string lowerHexId(const std::string& text) {
    std::string id = text.rfind("0x", 0) == 0 ? text.substr(2) : text;
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return id;
}

std::string graphicsChips(const fs::path& root) {
    std::vector<std::pair<int, fs::path>> cards;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(under(root, "/sys/class/drm"), error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 4 && name.rfind("card", 0) == 0 &&
            name.find_first_not_of("0123456789", 4) == std::string::npos)
            cards.emplace_back(std::stoi(name.substr(4, 9)), entry.path());
    }
    std::sort(cards.begin(), cards.end());
    std::string chips;
    for (const auto& [number, card] : cards) {
        const fs::path device = card / "device";
        const std::string vendor = lowerHexId(firstLine(device / "vendor"));
        const std::string model = lowerHexId(firstLine(device / "device"));
        std::string chip;
        if (!vendor.empty() && !model.empty())
            chip = pciName(root, vendor, model).value_or("");
        if (chip.empty()) {
            auto uevent = keyValues(device / "uevent");
            if (auto driver = uevent.find("DRIVER"); driver != uevent.end())
                chip = driver->second;
        }
        if (chip.empty() && !vendor.empty())
            chip = vendor + ":" + model;
        if (chip.empty())
            continue;
        if (!chips.empty())
            chips += " & ";
        chips += chip;
    }
    return chips;
}

std::string formatResolution(const ScreenMetrics& screen) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0fx%.0f", screen.width, screen.height);
    return text;
}

} // namespace

std::optional<std::string> DeviceInfo::machineUUID(const fs::path& root) {
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        if (auto id = appSpecificID(firstLine(under(root, file))))
            return id;
    }
    return std::nullopt;
}

std::string DeviceInfo::localOSName(const fs::path& root) {
    const auto release = osRelease(root);
    auto found = release.find("NAME");
    return found == release.end() || found->second.empty() ? std::string("Linux") : found->second;
}

std::string DeviceInfo::localSystemName(const fs::path& root) {
    return localOSName(root) + " " + systemVersion(root);
}

std::string DeviceInfo::systemVersion(const fs::path& root) {
    const auto release = osRelease(root);
    auto found = release.find("VERSION_ID");
    const std::string versionId = found == release.end() ? std::string() : found->second;
    return threePartVersion(versionId.empty() ? kernelRelease(root) : versionId);
}

DeviceInfo DeviceInfo::collect(const DeviceSources& sources) {
    const fs::path& root = sources.root;
    const auto release = osRelease(root);
    auto releaseValue = [&](const char* key) {
        auto found = release.find(key);
        return found == release.end() ? std::string() : found->second;
    };
    const std::string kernel = kernelRelease(root);

    DeviceInfo info;
    info.name = hostName(root);
    info.client_id = machineUUID(root).value_or(randomUUID());
    info.system_id = machineUUID(root).value_or(randomUUID());
    info.system_version = systemVersion(root);
    info.cpu = cpuName(root);
    info.memory = memoryText(memoryGigabytes(root));
    info.model_identifier = firstLine(under(root, "/sys/class/dmi/id/product_name"));
    info.model = modelWithoutVersion(info.model_identifier);
    info.model_number = firstLine(under(root, "/sys/class/dmi/id/product_sku"));
    info.system_name = "macOS";
    std::string osName = releaseValue("PRETTY_NAME");
    if (osName.empty())
        osName = "Linux";
    info.os = kernel.empty() ? osName : osName + " (Linux " + kernel + ")";
    info.mac = macAddress(root);
    info.resolution = sources.screen ? formatResolution(*sources.screen) : std::string();
    info.video = {graphicsChips(root)};
    info.dpi = sources.screen && std::isfinite(sources.screen->dotsPerInch)
                   ? static_cast<std::int64_t>(sources.screen->dotsPerInch)
                   : 0;
    return info;
}
