/*
 * Reads the command-line options of the simulated devices and brings the devices up. parse() fills
 * the options, then start() tops up the account's desktops, picks those to simulate, and creates
 * each one and joins it to the broker. What a device copies is given to it as a function, so files
 * are generated or read when that function is called, not at start.
 */
#include "DevService/DevServiceStand.h"

#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimClipboard.h"
#include "DevService/SimDevice/SimDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// addDesktops() and desktopIds() must count by the same test, and the desktops added below are
// given just these values so that they pass it.
bool isConnectedDesktop(const DevServiceDevice& device) {
    return device.platform == 1 && device.status == "CONNECTED";
}

// The whole text has to be a number: "3x" stops at the x and is refused. A value too large for
// long is clamped by strtol and then fails the range check.
std::optional<int> number(const std::string& text, int least, int most) {
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (!end || *end || value < least || value > most)
        return std::nullopt;
    return int(value);
}

std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

} // namespace

// Arguments it does not know go to `rest` in their order, for the caller to handle. When it
// answers false, options read before the bad one have already been stored.
bool DevServiceStand::parse(const std::vector<std::string>& arguments, DevServiceStandOptions& options,
                            std::vector<std::string>& rest, std::string& error) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        const bool known = name == "--screens" || name == "--desktops" || name == "--copy-files" ||
                           name == "--copy-folder" || name == "--paste-folder";
        if (!known) {
            rest.push_back(name);
            continue;
        }
        if (i + 1 >= arguments.size()) {
            error = name + " needs a value";
            return false;
        }
        // Advancing the index here keeps the value from being read as a name. Whatever follows is
        // taken as the value, so "--screens --desktops" fails as a bad number.
        const std::string& value = arguments[++i];
        if (name == "--paste-folder") {
            std::error_code failed;
            // The folder need not exist yet, unlike the one of --copy-folder.
            options.pasteFolder = fs::absolute(value, failed);
            continue;
        }
        if (name == "--copy-folder") {
            std::error_code failed;
            if (!fs::is_directory(value, failed)) {
                error = name + ": " + value + " is no folder";
                return false;
            }
            options.copyFolder = fs::absolute(value, failed);
            // The two copy options exclude each other and the later one wins; --copy-files clears
            // the folder in the same way.
            options.copyFiles.reset();
            continue;
        }
        // Only the three numeric options get this far, so the last case is --copy-files.
        const int most = name == "--screens" ? kMostScreens : name == "--desktops" ? kMostDesktops : kMostCopyFiles;
        const auto parsed = number(value, 1, most);
        if (!parsed) {
            error = name + " takes a whole number from 1 to " + std::to_string(most);
            return false;
        }
        if (name == "--screens") {
            options.screens = *parsed;
        } else if (name == "--desktops") {
            options.desktops = *parsed;
        } else {
            options.copyFiles = *parsed;
            options.copyFolder.clear();
        }
    }
    return true;
}

// The limits, display names and sizes are typed out here, not taken from the constants or the
// table in screens(), so a change there has to be repeated in this text.
const char* DevServiceStand::help() {
    return "  With --simulate-devices:\n"
           "  --screens N            every simulated desktop has N screens (1 to 5): the screen tabs, their\n"
           "                         switch-screens hint and a switch at original size can be tried. Display 1\n"
           "                         is 1920x1080, Display 2 960x540, Display 3 1280x720, Display 4 1600x900,\n"
           "                         Display 5 2560x1440.\n"
           "  --desktops N           N simulated desktops (1 to 16); those beyond the demo account's two are added\n"
           "                         to it as \"Desktop 3\" (dev-win-03) and so on, for many control windows at once.\n"
           "  --copy-files N         Ctrl+Alt+Shift+F typed into a device's picture copies N small files (in a\n"
           "                         folder \"Generated\", made when the chord is typed) instead of notes.txt and\n"
           "                         Photos/sample.txt: a long paste with its progress and its stop button.\n"
           "  --copy-folder FOLDER   the same chord copies the tree of FOLDER, read when the chord is typed.\n"
           "  Ctrl+Alt+Shift+T and +I copy a text and a picture on the device.\n"
           "  --paste-folder FOLDER  files copied in the program toward a desktop are pasted there at once, into\n"
           "                         FOLDER/<device id> (dev-win-01, …), as a user pasting on the device would.\n";
}

void DevServiceStand::addDesktops(DevServiceAccount& account, const DevServiceStandOptions& options) {
    if (!options.desktops)
        return;
    // Only connected desktops count toward the wanted number. With two connected, four wanted and
    // a disconnected dev-win-03 present, number 3 is passed over uncounted and dev-win-04 and
    // dev-win-05 are added.
    auto connected = int(std::count_if(account.devices.begin(), account.devices.end(), isConnectedDesktop));
    // The numbers continue after the account's own desktops; one already there (from a state file) is reused.
    for (int number = connected + 1; connected < *options.desktops; ++number) {
        const std::string id = "dev-win-" + twoDigits(number);
        const auto same = [&id](const DevServiceDevice& device) { return device.deviceId == id; };
        if (std::any_of(account.devices.begin(), account.devices.end(), same))
            continue;
        DevServiceDevice desktop;
        desktop.deviceId = id;
        desktop.alias = "Desktop " + std::to_string(number);
        desktop.status = "CONNECTED";
        desktop.platform = 1;
        desktop.versionName = "3.2.0";
        desktop.supportWol = false;
        desktop.details = {{"Model", "Simulated desktop"},
                           {"System", "Windows 11 Pro 23H2"},
                           {"Processor", "Simulated"},
                           {"Memory", "16 GB"}};
        // Derived from the number so that each added desktop gets its own: number 3 gives
        // 700000003.
        desktop.connectId = std::to_string(700000000 + number);
        desktop.connectCode = "STAND" + twoDigits(number) + "X";
        account.devices.push_back(std::move(desktop));
        ++connected;
    }
}

// Takes desktops in the account's order, so a wanted number below what the account has leaves the
// later ones without a simulation. With no number given, all connected desktops are taken.
std::vector<std::string> DevServiceStand::desktopIds(const DevServiceAccount& account,
                                                     const DevServiceStandOptions& options) {
    std::vector<std::string> ids;
    for (const auto& device : account.devices) {
        if (!isConnectedDesktop(device))
            continue;
        if (options.desktops && int(ids.size()) >= *options.desktops)
            break;
        ids.push_back(device.deviceId);
    }
    return ids;
}

std::vector<std::shared_ptr<SimDevice>> DevServiceStand::start(DevServiceHook& service, const std::string& broker,
                                                               const DevServiceStandOptions& options,
                                                               const std::function<void(SimDeviceOptions&)>& adjust) {
    // Must come before desktopIds() reads the account, or the added desktops would not be
    // simulated.
    service.updateAccount([&options](DevServiceAccount& account) { addDesktops(account, options); });
    std::vector<std::shared_ptr<SimDevice>> devices;
    for (const auto& deviceId : desktopIds(service.account(), options)) {
        SimDeviceOptions device = deviceOptions(deviceId, options);
        // The last chance to change the options, since they are moved into the device next.
        if (adjust)
            adjust(device);
        auto simulated = SimDevice::create(std::move(device));
        // Set before join(), so the folder is in place by the time the device is in its room.
        if (!options.pasteFolder.empty())
            simulated->clipboard().setPasteFolder(options.pasteFolder / deviceId);
        // A device that cannot join is left out, so the answer may be shorter than the list of
        // ids.
        if (simulated->join(DevServiceSignaling::deviceToken(deviceId), {broker}))
            devices.push_back(std::move(simulated));
    }
    return devices;
}

std::vector<SimScreen> DevServiceStand::screens(int count) {
    static const SimScreen kScreens[kMostScreens] = {
        {1, 1920, 1080, "Display 1"}, {2, 960, 540, "Display 2"},   {3, 1280, 720, "Display 3"},
        {4, 1600, 900, "Display 4"},  {5, 2560, 1440, "Display 5"},
    };
    // Keeps the range inside the table: a count of 0 gives one screen, and one above kMostScreens
    // gives the whole table.
    const int kept = std::clamp(count, 1, kMostScreens);
    return {kScreens, kScreens + kept};
}

SimDeviceOptions DevServiceStand::deviceOptions(const std::string& deviceId, const DevServiceStandOptions& options) {
    SimDeviceOptions device;
    device.deviceId = deviceId;
    device.screens = screens(options.screens);
    if (options.copyFiles) {
        // The count, like the folder below, is captured by value because the function may be
        // called after `options` is gone.
        device.copiedFiles = [count = *options.copyFiles] { return generatedCopy(count); };
    } else if (!options.copyFolder.empty()) {
        device.copiedFiles = [folder = options.copyFolder] { return folderCopy(folder); };
    }
    return device;
}

// The index starts at 0 but names and texts count from 1: index 0 is "File 1" in file-000001.txt.
std::string DevServiceStand::generatedBytes(int index) {
    return "File " + std::to_string(index + 1) + " of a generated copy\n";
}

std::vector<SimClipboardFile> DevServiceStand::generatedCopy(int count) {
    std::vector<SimClipboardFile> files;
    files.reserve(size_t(count) + 1);
    // The folder comes before its files and accounts for the extra place reserved above.
    files.push_back({kGeneratedFolder, "", true});
    char name[32];
    for (int index = 0; index < count; ++index) {
        std::snprintf(name, sizeof name, "/file-%06d.txt", index + 1);
        files.push_back({kGeneratedFolder + std::string(name), generatedBytes(index)});
    }
    return files;
}

std::vector<SimClipboardFile> DevServiceStand::folderCopy(const fs::path& folder) {
    std::vector<SimClipboardFile> files;
    std::error_code error;
    const fs::path root = folder.lexically_normal();
    // A path with a trailing slash has no file name after normalizing, so "/a/Photos/" takes
    // "Photos" from its parent path; otherwise the copy would have no top folder name.
    const fs::path top = root.has_filename() ? root.filename() : root.parent_path().filename();
    files.push_back({top.generic_string(), "", true});
    std::vector<fs::path> entries;
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // The status is that of the entry itself, so symbolic links are left out along with other
        // special files. An entry whose status fails is just skipped, since a successful increment
        // clears the error; a failed increment ends the walk and keeps what was collected.
        const auto status = it->symlink_status(error);
        if (!error && (fs::is_directory(status) || fs::is_regular_file(status)))
            entries.push_back(it->path());
    }
    // Parents before their entries, in a stable order.
    std::sort(entries.begin(), entries.end());
    for (const auto& entry : entries) {
        // Names start at the copied folder and use forward slashes: for "/a/Photos", the entry
        // "/a/Photos/x/1.txt" becomes "Photos/x/1.txt".
        const std::string name = (top / fs::relative(entry, folder, error)).generic_string();
        if (fs::is_directory(fs::symlink_status(entry, error))) {
            files.push_back({name, "", true});
            continue;
        }
        // Binary mode keeps line endings as they are on Windows. Each file is read whole into
        // memory.
        std::ifstream in(entry, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files.push_back({name, bytes.str()});
    }
    return files;
}
