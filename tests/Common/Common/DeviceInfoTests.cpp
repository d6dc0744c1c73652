#include "Common/Common/DeviceInfo.h"
#include "Common/Common/MachineIdentityKey.h"
#include "Platform/DiagnosticLog.h"
#include "Platform/fake/FakePreferences.h"
#include "tests/support/ScratchFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <regex>

namespace fs = std::filesystem;

namespace {

constexpr char kDefaultAppKey[] = "5c0f3b8e9a6d4e21b7f0c4a93d2e6f18";

void write(const fs::path& root, const std::string& path, const std::string& content) {
    const fs::path file = root / fs::path(path).relative_path();
    fs::create_directories(file.parent_path());
    std::ofstream(file) << content;
}

bool looksLikeUpperCaseUUID(const std::string& text) {
    return std::regex_match(text, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}"));
}

// A computer laid out under a folder: one graphics card with a PCI name, one without, a default route over wifi.
void buildMachine(const fs::path& root) {
    write(root, "/etc/machine-id", "3d1219c7c4c5404aaa1f6d2a48adfda4\n");
    write(root, "/etc/os-release",
          "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    write(root, "/etc/machine-info", "PRETTY_HOSTNAME=\"Ada's \\\"laptop\\\"\"\n");
    write(root, "/proc/sys/kernel/hostname", "ada-laptop\n");
    write(root, "/proc/sys/kernel/osrelease", "6.1.0-18-amd64\n");
    write(root, "/proc/cpuinfo",
          "processor\t: 0\nmodel name\t: Intel(R) Core(TM) i7-1165G7 @ 2.80GHz\n\nprocessor\t: 1\n"
          "model name\t: other\n");
    write(root, "/proc/meminfo", "MemTotal:       16318412 kB\nMemFree:         1000 kB\n");
    write(root, "/sys/class/dmi/id/product_name", "Macmini9,1\n");
    write(root, "/sys/class/dmi/id/product_sku", "MGNR3LL/A\n");
    write(root, "/proc/net/route",
          "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n"
          "eth0\t0010A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\n"
          "wlan0\t00000000\t0100A8C0\t0003\t0\t0\t600\t00000000\n");
    write(root, "/sys/class/net/eth0/address", "a4:83:e7:00:00:01\n");
    write(root, "/sys/class/net/eth0/device/uevent", "DRIVER=e1000e\n");
    write(root, "/sys/class/net/wlan0/address", "a4:83:e7:00:00:02\n");
    write(root, "/sys/class/net/lo/address", "00:00:00:00:00:00\n");
    write(root, "/sys/class/drm/card0/device/vendor", "0x8086\n");
    write(root, "/sys/class/drm/card0/device/device", "0x9a49\n");
    write(root, "/sys/class/drm/card1/device/vendor", "0x10de\n");
    write(root, "/sys/class/drm/card1/device/device", "0x1f9d\n");
    write(root, "/sys/class/drm/card1/device/uevent", "DRIVER=nouveau\nPCI_ID=10DE:1F9D\n");
    write(root, "/sys/class/drm/card0-HDMI-A-1/status", "connected\n");
    write(root, "/usr/share/misc/pci.ids",
          "# comment\n8086  Intel Corporation\n\t9a40  Other\n\t9a49  TigerLake-LP GT2 [Iris Xe Graphics]\n"
          "\t\t1028 0a1f  Subsystem\n9999  Nobody\n");
}

class CapturedErrors final {
public:
    CapturedErrors() {
        previous_ = setDiagnosticSink([this](DiagnosticLevel level, std::string_view message, const auto&) {
            std::lock_guard lock(mutex_);
            if (level == DiagnosticLevel::error)
                lines_.emplace_back(message);
        });
    }
    ~CapturedErrors() { setDiagnosticSink(previous_); }
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    DiagnosticSink previous_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

} // namespace

TEST(DeviceInfo, DescribesTheComputerFromItsSystemFiles) {
    ScratchFolder root;
    buildMachine(root.path());
    const DeviceInfo info = DeviceInfo::collect({root.path(), ScreenMetrics{1512, 982.4, 254.9}});

    EXPECT_EQ(info.name, "Ada's \"laptop\"");
    EXPECT_EQ(info.client_id, info.system_id);
    EXPECT_TRUE(looksLikeUpperCaseUUID(info.client_id)) << info.client_id;
    EXPECT_EQ(info.system_version, "12.0.0");
    EXPECT_EQ(info.cpu, "Intel(R) Core(TM) i7-1165G7 @ 2.80GHz");
    EXPECT_EQ(info.memory, "16384");
    EXPECT_EQ(info.model_identifier, "Macmini9,1");
    EXPECT_EQ(info.model, "Macmini");
    EXPECT_EQ(info.model_number, "MGNR3LL/A");
    EXPECT_EQ(info.system_name, "macOS");
    EXPECT_EQ(info.os, "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0-18-amd64)");
    EXPECT_EQ(info.mac, "a4:83:e7:00:00:02") << "the interface of the default route";
    EXPECT_EQ(info.resolution, "1512x982");
    EXPECT_EQ(info.video, std::vector<std::string>{"Intel Corporation TigerLake-LP GT2 [Iris Xe Graphics] & nouveau"});
    EXPECT_EQ(info.dpi, 254);
}

TEST(DeviceInfo, MachineIdentifierIsAKeyedHashNeverTheMachineIdItself) {
    ScratchFolder root;
    buildMachine(root.path());
    const auto id = DeviceInfo::machineUUID(root.path());
    ASSERT_TRUE(id);
    EXPECT_EQ(id->find("3D1219C7"), std::string::npos);
    if (std::string_view(kMachineIdentityAppKey) != kDefaultAppKey)
        GTEST_SKIP() << "vector made with the default application key";
    // systemd-id128 machine-id --app-specific=<key> on a machine with that machine id.
    EXPECT_EQ(*id, "746CB836-119C-4B9A-B007-4C8C4F8E9A91");
}

TEST(DeviceInfo, MalformedOrUnsetMachineIdGivesNothing) {
    for (const char* id : {"", "00000000000000000000000000000000", "uninitialized", "3d1219c7c4c5404aaa1f6d2a48adfdz4",
                           "3d1219c7c4c5404aaa1f6d2a48adfda"})
        EXPECT_FALSE(DeviceInfo::appSpecificID(id)) << id;
}

TEST(DeviceInfo, BareSystemGivesEmptyFieldsTwoRandomIdsAndLogsTheMissingInterface) {
    ScratchFolder root;
    CapturedErrors errors;
    const DeviceInfo info = DeviceInfo::collect({root.path(), std::nullopt});

    EXPECT_TRUE(looksLikeUpperCaseUUID(info.client_id));
    EXPECT_TRUE(looksLikeUpperCaseUUID(info.system_id));
    EXPECT_NE(info.client_id, info.system_id);
    EXPECT_EQ(info.name, "");
    EXPECT_EQ(info.system_version, "0.0.0");
    EXPECT_EQ(info.memory, " GB");
    EXPECT_EQ(info.model_identifier, "");
    EXPECT_EQ(info.model, "");
    EXPECT_EQ(info.os, "Linux");
    EXPECT_EQ(info.mac, "");
    EXPECT_EQ(info.resolution, "");
    EXPECT_EQ(info.dpi, 0);
    EXPECT_EQ(info.video, std::vector<std::string>{""});
    ASSERT_EQ(errors.lines().size(), 1u);
    EXPECT_NE(errors.lines()[0].find("hardware address"), std::string::npos);
}

TEST(DeviceInfo, SystemVersionFallsBackToTheKernelAndKeepsThreeNumbers) {
    ScratchFolder root;
    write(root.path(), "/proc/sys/kernel/osrelease", "6.8.12-arch1-1\n");
    write(root.path(), "/usr/lib/os-release", "PRETTY_NAME=\"Arch Linux\"\n");
    auto info = DeviceInfo::collect({root.path(), std::nullopt});
    EXPECT_EQ(info.system_version, "6.8.12");
    EXPECT_EQ(info.os, "Arch Linux (Linux 6.8.12-arch1-1)");

    write(root.path(), "/etc/os-release", "VERSION_ID=22.04\n");
    EXPECT_EQ(DeviceInfo::collect({root.path(), std::nullopt}).system_version, "22.04.0");
}

// What the session's information panel shows of this system: never the platform name the service knows us by.
TEST(DeviceInfo, LocalSystemNameIsTheReleaseNameAndVersion) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"debian",
         {{"/etc/os-release",
           "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"}},
         "Debian GNU/Linux 12.0.0"},
        {"rolling release",
         {{"/usr/lib/os-release", "NAME=\"Arch Linux\"\n"}, {"/proc/sys/kernel/osrelease", "6.8.12-arch1-1\n"}},
         "Arch Linux 6.8.12"},
        {"no release file", {{"/proc/sys/kernel/osrelease", "6.1.0-18-amd64\n"}}, "Linux 6.1.0"},
        {"leading zero", {{"/etc/os-release", "NAME=\"Ubuntu\"\nVERSION_ID=\"24.04\"\n"}}, "Ubuntu 24.04.0"},
    };
    for (const auto& c : cases) {
        ScratchFolder root;
        for (const auto& [file, content] : c.files)
            write(root.path(), file, content);
        EXPECT_EQ(DeviceInfo::localSystemName(root.path()), c.expected) << c.name;
    }
}

TEST(DeviceInfo, MemoryAndModelTexts) {
    const std::pair<const char*, const char*> memory[] = {
        {"8", "8192"}, {"16", "16384"}, {"+2", "2048"}, {"x", "x GB"}, {"", " GB"}, {"8.5", "8.5 GB"}, {"-", "- GB"},
    };
    for (const auto& [in, out] : memory)
        EXPECT_EQ(DeviceInfo::memoryText(in), out) << in;

    const std::pair<const char*, const char*> models[] = {
        {"Macmini9,1", "Macmini"},
        {"MacBookPro18,3", "MacBookPro"},
        {"ThinkPad X1 Carbon", "ThinkPad X1 Carbon"},
        {"a1b2,3", "a1b"},
        {"1,2,3", ""},
        {",", ""},
    };
    for (const auto& [in, out] : models)
        EXPECT_EQ(DeviceInfo::modelWithoutVersion(in), out) << in;
}

TEST(DeviceInfo, EncodesItsFieldsUnderTheServiceKeysInOrder) {
    DeviceInfo info;
    info.name = "n";
    info.video = {"gpu"};
    info.dpi = 144;
    EXPECT_EQ(json::encode(info).value(),
              R"({"name":"n","client_id":"","system_id":"","system_version":"","cpu":"","memory":"",)"
              R"("model_identifier":"","model":"","model_number":"","system_name":"","os":"","mac":"",)"
              R"("resolution":"","video":["gpu"],"dpi":144})");
}

TEST(DeviceInfo, DeviceIdIsAStoredSettingOfJsonText) {
    auto preferences = std::make_shared<FakePreferences>();
    Preferences::setStandard(preferences);

    EXPECT_FALSE(DeviceInfo::deviceID());
    DeviceInfo::setDeviceID("d-42");
    EXPECT_EQ(DeviceInfo::deviceID(), "d-42");
    const auto value = preferences->value("KAVO_TOLM__MACdeviceID");
    const auto* stored = value ? value->data() : nullptr;
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(std::string(stored->begin(), stored->end()), "\"d-42\"");

    preferences->set("KAVO_TOLM__MACdeviceID", "plain");
    EXPECT_EQ(DeviceInfo::deviceID(), "plain") << "a plain text value is read as it is";
    preferences->set("KAVO_TOLM__MACdeviceID", PreferenceValue::Data{'{'});
    EXPECT_FALSE(DeviceInfo::deviceID()) << "undecodable data reads as nothing";

    DeviceInfo::setDeviceID(std::nullopt);
    EXPECT_FALSE(preferences->value("KAVO_TOLM__MACdeviceID"));
    Preferences::setStandard(nullptr);
}
