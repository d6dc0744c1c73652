#include "DevService/DevServiceAccount.h"

namespace {

DevServiceApp app(std::string id, std::string name, std::optional<std::string> path, std::optional<int64_t> pinnedAt,
                  std::optional<int64_t> launchedAt, int64_t type = 0) {
    DevServiceApp a;
    a.dappId = id;
    a.appId = "app-" + id;
    a.appType = type;
    a.name = std::move(name);
    a.iconUrl = "https://127.0.0.1/static/icons/" + id + ".jpg";
    a.coverUrl = "https://127.0.0.1/static/covers/" + id + ".jpg";
    a.targetPath = std::move(path);
    a.pinedAt = pinnedAt;
    a.lastLaunchedAt = launchedAt;
    return a;
}

std::vector<std::vector<std::string>> details(const std::string& model, const std::string& system,
                                              const std::string& cpu, const std::string& memory) {
    return {{"Model", model}, {"System", system}, {"Processor", cpu}, {"Memory", memory}};
}

} // namespace

DevServiceAccount DevServiceAccount::demo() {
    DevServiceAccount account;
    account.user = {"10001", "Demo User", "demo@example.com", "User", "Demo", 1798761600, "5550100", "1"};
    account.tokens = {"demo-token"};

    DevServiceDevice windows;
    windows.deviceId = "dev-win-01";
    windows.alias = "Studio PC";
    windows.status = "CONNECTED";
    windows.platform = 1;
    windows.wallpaperUrl = "https://127.0.0.1/static/wallpapers/studio.jpg";
    windows.versionName = "3.2.0";
    windows.supportWol = true;
    windows.details = details("Custom build", "Windows 11 Pro 23H2", "AMD Ryzen 7 7700X", "32 GB");
    // Six pinned, the most a device takes; names in Chinese and with accents for the letter order; one the
    // service names no program for.
    windows.apps = {
        app("d-1001", "Photo Editor", "C:\\Program Files\\PhotoEditor\\editor.exe", 1767000000, 1767200000),
        app("d-1002", "Code Studio", "C:\\Program Files\\CodeStudio\\studio.exe", 1767000100, 1767100000),
        app("d-1003", "Music Player", "C:\\Program Files\\Music\\player.exe", std::nullopt, 1766000000, 1),
        app("d-1004", "Terminal", "C:\\Windows\\System32\\cmd.exe", std::nullopt, std::nullopt),
        app("d-1005", "图片查看器", "C:\\Program Files\\Viewer\\viewer.exe", 1767000200, 1766500000),
        app("d-1006", "Éditeur de texte", "C:\\Program Files\\Editeur\\editeur.exe", 1767000300, 1767150000),
        app("d-1007", "Zoë Notes", "C:\\Program Files\\Zoe\\notes.exe", 1767000400, std::nullopt),
        app("d-1008", "网页浏览器", std::nullopt, 1767000500, 1766900000),
        app("d-1009", "Übersetzer", "C:\\Program Files\\Uebersetzer\\translate.exe", std::nullopt, 1765000000),
        app("d-1010", "视频剪辑 Pro", "C:\\Program Files\\VideoCut\\cut.exe", std::nullopt, 1767250000, 1),
    };
    windows.connectId = "482913706";
    windows.connectCode = "K7Q2M9X4";

    DevServiceDevice laptop;
    laptop.deviceId = "dev-win-02";
    laptop.alias = "Travel Laptop";
    laptop.status = "CONNECTED";
    laptop.platform = 1;
    laptop.versionName = "3.1.4";
    laptop.supportWol = false;
    laptop.details = details("ThinkPad X1", "Windows 10 Home 22H2", "Intel Core i7-1165G7", "16 GB");
    laptop.participants = {{"client-7f3a", "dev-win-09", "Office Desktop", 1, std::nullopt, 125}};
    laptop.connectId = "105827364";
    laptop.connectCode = "B3N8R5T1";

    DevServiceDevice android;
    android.deviceId = "dev-and-01";
    android.alias = "Pixel Phone";
    android.status = "CONNECTED";
    android.platform = 2;
    android.versionName = "2.8.0";
    android.details = details("Pixel 8", "Android 14", "Tensor G3", "8 GB");
    android.apps = {app("d-2001", "Camera", "com.example.camera", 1767000200, 1767300000)};

    DevServiceDevice iphone;
    iphone.deviceId = "dev-ios-01";
    iphone.alias = "iPhone";
    iphone.status = "DISCONNECTED";
    iphone.platform = 3;
    iphone.versionName = "2.7.1";
    iphone.details = details("iPhone 15", "iOS 17.4", "A16 Bionic", "6 GB");

    DevServiceDevice tv;
    tv.deviceId = "dev-tv-01";
    tv.alias = "Living Room TV";
    tv.status = "DISCONNECTED";
    tv.platform = 5;
    tv.versionName = "1.9.2";
    tv.supportWol = true;
    tv.details = details("Android TV box", "Android TV 12", "Amlogic S905X4", "4 GB");

    // Wake-on-LAN targets sit on loopback addresses, so a magic packet sent for them stays on this machine.
    windows.network = {{"inner_ip", "127.0.0.2"}, {"subnet_mask", "255.255.255.255"}, {"mac", "02:00:5e:10:00:01"}};
    tv.network = {{"inner_ip", "127.0.0.3"}, {"subnet_mask", "255.255.255.255"}, {"mac", "02:00:5e:10:00:05"}};

    account.devices = {windows, laptop, android, iphone, tv};
    account.shares = {{"share-01", "Alice's Workstation", "CONNECTED", "dev-alice-01"},
                      {"share-02", "Bob's Laptop", "DISCONNECTED", "dev-bob-01"}};
    account.unread = {{"system", 2}, {"activity", 1}, {"no_read_num", 3}};
    account.popups = {{true, "Faster file transfer", "Send whole folders in one go.", "Learn more",
                       "https://127.0.0.1/whatsnew/files", "https://127.0.0.1/static/whatsnew/files.jpg"},
                      {true, "Wake your computers", "Turn on a sleeping computer from another one on its network.", "",
                       "", "https://127.0.0.1/static/whatsnew/wake.jpg"},
                      {true, "Pinned applications", "Keep the applications you use most on the device card.",
                       "Learn more", "https://127.0.0.1/whatsnew/apps", "https://127.0.0.1/static/whatsnew/apps.jpg"}};
    account.eventReportLimit = {{"click_device", 200}, {"click_app", -1}};
    account.appViewscreenLimit = {{"home", 50}, {"login", 5}, {"device_list", 20}};
    return account;
}
