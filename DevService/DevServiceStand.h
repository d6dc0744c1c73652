#pragma once

#include "DevService/DevServiceAccount.h"
#include "DevService/DevServiceHook.h"
#include "DevService/SimDevice/SimDeviceOptions.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SimDevice;

// What the local stand simulates besides the service itself: how many desktops answer a control session, how many
// screens each shows, and what a device copies at its files chord. Read from DevService's command line, so that
// paths a single one-screen desktop cannot reach can be tried by hand and by the end-to-end tests alike.
struct DevServiceStandOptions {
    // Screens per simulated desktop, "Display 1" first; each further one is larger than the one before.
    int screens = 1;
    // Simulated desktops; nothing: the demo account's connected desktops. Desktops beyond those are added to the
    // account ("Desktop 3" with id "dev-win-03", …).
    std::optional<int> desktops;
    // The device copy at Ctrl+Alt+Shift+F: this many small files, made only when the chord is typed …
    std::optional<int> copyFiles;
    // … or the tree of this folder, read then; neither: a note and a folder with one file.
    std::filesystem::path copyFolder;
    // Files the program copies toward a desktop are pasted there at once, into this folder's sub-folder named
    // after the desktop's id; empty: the desktops paste nothing.
    std::filesystem::path pasteFolder;
};

class DevServiceStand final {
public:
    DevServiceStand() = delete;

    static constexpr int kMostScreens = 5;
    static constexpr int kMostDesktops = 16;
    static constexpr int kMostCopyFiles = 1000000;
    // The folder that holds a generated device copy.
    static constexpr char kGeneratedFolder[] = "Generated";

    // Takes the stand's options out of `arguments` and leaves the others, in order, in `rest`; false with the
    // reason in `error` for a stand option without a sound value.
    [[nodiscard]] static bool parse(const std::vector<std::string>& arguments, DevServiceStandOptions& options,
                                    std::vector<std::string>& rest, std::string& error);
    // The lines --help prints for them.
    [[nodiscard]] static const char* help();

    // Adds the desktops the options ask for beyond the account's connected ones.
    static void addDesktops(DevServiceAccount& account, const DevServiceStandOptions& options);
    // The ids of the desktops to simulate, in the account's order.
    [[nodiscard]] static std::vector<std::string> desktopIds(const DevServiceAccount& account,
                                                             const DevServiceStandOptions& options);
    // Adds the desktops to the service's account and joins one simulated device per desktop to its room at the
    // broker; `adjust` may add to each device's options (its logs) first. Devices whose room could not be made
    // are left out.
    [[nodiscard]] static std::vector<std::shared_ptr<SimDevice>>
    start(DevServiceHook& service, const std::string& broker, const DevServiceStandOptions& options,
          const std::function<void(SimDeviceOptions&)>& adjust = {});

    // One desktop's screens and files; logs are the caller's.
    [[nodiscard]] static SimDeviceOptions deviceOptions(const std::string& deviceId,
                                                        const DevServiceStandOptions& options);
    // The screens of one desktop.
    [[nodiscard]] static std::vector<SimScreen> screens(int count);
    // The device copy of `count` generated files below kGeneratedFolder, and the bytes of the one at `index`.
    [[nodiscard]] static std::vector<SimClipboardFile> generatedCopy(int count);
    [[nodiscard]] static std::string generatedBytes(int index);
    // The tree of a folder as a device copy: the folder itself first, then its entries, paths with "/".
    [[nodiscard]] static std::vector<SimClipboardFile> folderCopy(const std::filesystem::path& folder);
};
