#include "Common/Common/AppInfo.h"

#include "Platform/Bundle.h"
#include "Platform/DiagnosticLog.h"
#include "Platform/Preferences.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr char kChannelKey[] = "channel";
constexpr char kDefaultChannel[] = "gw";

struct State {
    std::once_flag versionsOnce;
    std::string versionCode;
    std::string versionName;
    std::string bundleIdentifier;

    std::once_flag productLineOnce;
    ProductLineType productLine = ProductLineType::velkor;

    std::once_flag packageChannelOnce;
    std::optional<std::string> packageChannel;

    std::once_flag savedChannelOnce;
    std::optional<std::string> savedChannel;

    std::once_flag channelOnce;
    std::string channel;
};

std::mutex gStateMutex;
std::shared_ptr<State> gState = std::make_shared<State>();

std::shared_ptr<State> state() {
    std::lock_guard lock(gStateMutex);
    return gState;
}

void info(const std::string& line) {
    diagnosticLog(DiagnosticLevel::info, line);
}

std::string lineName(ProductLineType line) {
    return line == ProductLineType::velkor ? std::string("Velkor") : std::string(rawValue(line));
}

std::optional<std::string> nonEmptyText(const Preferences& preferences, std::string_view key) {
    auto text = preferences.string(key);
    if (!text || text->empty())
        return std::nullopt;
    return text;
}

void loadVersions(State& s) {
    std::call_once(s.versionsOnce, [&] {
        const auto bundle = Bundle::main();
        s.versionCode = bundle->versionCode().value_or("unknown");
        s.versionName = bundle->versionName().value_or("unknown");
        s.bundleIdentifier = bundle->bundleIdentifier();
    });
}

std::optional<std::string> readPackageChannel() {
    const auto resources = Bundle::main()->resourcePath();
    if (!resources)
        return std::nullopt;
    std::error_code error;
    fs::directory_iterator entries(*resources / "channel", error);
    if (error)
        return std::nullopt;
    // Listing order as the file system gives it: the package is expected to hold a single file.
    std::optional<std::string> first;
    for (const auto& entry : entries) {
        std::string name = entry.path().filename().string();
        if (name.find("DS_Store") != std::string::npos)
            continue;
        first = std::move(name);
        break;
    }
    info("读取-应用-渠道-读取包体渠道-" + first.value_or(""));
    return first;
}

} // namespace

std::string AppInfo::versionCode() {
    auto s = state();
    loadVersions(*s);
    return s->versionCode;
}

std::string AppInfo::versionName() {
    auto s = state();
    loadVersions(*s);
    return s->versionName;
}

std::string AppInfo::bundleIdentifier() {
    auto s = state();
    loadVersions(*s);
    return s->bundleIdentifier;
}

ProductLineType AppInfo::productLine() {
    auto s = state();
    std::call_once(s->productLineOnce, [&] {
        // The build setting only admits the three raw values.
        s->productLine = fromRawValue<ProductLineType>(Bundle::main()->productLine()).value_or(ProductLineType::velkor);
        info("读取-应用-产线-" + lineName(s->productLine));
    });
    return s->productLine;
}

std::optional<std::string> AppInfo::packageChannel() {
    auto s = state();
    std::call_once(s->packageChannelOnce, [&] { s->packageChannel = readPackageChannel(); });
    return s->packageChannel;
}

std::optional<std::string> AppInfo::savedChannel() {
    const ProductLineType line = productLine();
    auto s = state();
    std::call_once(s->savedChannelOnce, [&] { s->savedChannel = Preferences::standard()->string(channelKey(line)); });
    return s->savedChannel;
}

std::string AppInfo::channel() {
    auto s = state();
    std::call_once(s->channelOnce, [&] {
        const auto preferences = Preferences::standard();
        if (auto stored = nonEmptyText(*preferences, kChannelKey)) {
            s->channel = *stored;
            info("读取-应用-渠道-本地渠道-" + s->channel);
            return;
        }
        s->channel = packageChannel().value_or(kDefaultChannel);
        preferences->set(kChannelKey, s->channel);
        info("读取-应用-渠道-包体渠道-" + s->channel);
    });
    return s->channel;
}

std::string AppInfo::channelKey(ProductLineType line) {
    if (line == ProductLineType::national)
        return kChannelKey;
    return std::string(rawValue(line)) + kChannelKey;
}

std::vector<ProductLineChannelData> AppInfo::allProductLineChannel() {
    std::vector<ProductLineChannelData> entries;
    const ProductLineType line = productLine();
    ProductLineChannelData candidate{line, channelKey(line), "nochannel"};
    if (auto stored = nonEmptyText(*Preferences::standard(), candidate.key)) {
        candidate.value = *stored;
        entries.push_back(std::move(candidate));
        info("判断产品线-应用-当前有-" + lineName(line));
    }
    return entries;
}

bool AppInfo::localIsSameProductLine() {
    const auto entries = allProductLineChannel();
    const ProductLineType built = productLine();
    bool same = true;
    for (const auto& entry : entries) {
        if (rawValue(entry.productLine) != rawValue(built)) {
            same = false;
            break;
        }
    }
    if (!same) {
        const auto preferences = Preferences::standard();
        for (const auto& entry : entries) {
            if (rawValue(entry.productLine) == rawValue(built))
                continue;
            preferences->remove(entry.key);
            info("判断产品线-应用-最后-移除其他-" + entry.key);
        }
    }
    info(std::string("判断产品线-应用-最后-") + (same ? "true" : "false"));
    return same;
}

void AppInfo::resetForTesting() {
    std::lock_guard lock(gStateMutex);
    gState = std::make_shared<State>();
}
