/*
 * Answers who the updater is: its versions, product line and distribution channel. Bundle and
 * preference values are read on first use into one shared State, and later calls return the kept
 * copy. channel() ties the sources together: saved text first, then the package folder, then a
 * built-in default, and a choice not taken from the saved text is stored for next time.
 */
#include "updater/AppInfo.h"

#include "Common/Log/Log.h"
#include "Platform/Bundle.h"
#include "Platform/Preferences.h"

#include <filesystem>
#include <memory>
#include <mutex>

namespace fs = std::filesystem;

namespace VelkorUpdater {

namespace {

constexpr char kOverseaChannelKey[] = "velkorchannel";
constexpr char kChannelKey[] = "channel";

// Each flag guards the fields after it. They are separate because channel() calls packageChannel()
// inside its own call_once, and one common flag would deadlock there. A once_flag cannot be
// rearmed, so resetting means a new State.
struct State {
    std::once_flag versionsOnce;
    std::string versionCode;
    std::string versionName;
    std::string bundleIdentifier;
    std::once_flag packageChannelOnce;
    std::optional<std::string> packageChannel;
    std::once_flag savedChannelOnce;
    std::optional<std::string> savedChannel;
    std::once_flag channelOnce;
    std::string channel;
};

std::mutex gStateMutex;
std::shared_ptr<State> gState = std::make_shared<State>();

// Callers get a shared reference and the mutex is released at once, so a reset during a read
// leaves the old State alive until that read ends, and nested calls can lock again.
std::shared_ptr<State> state() {
    std::lock_guard lock(gStateMutex);
    return gState;
}

void loadVersions(State& s) {
    std::call_once(s.versionsOnce, [&] {
        const auto bundle = Bundle::main();
        s.versionCode = bundle->versionCode().value_or("unknown");
        s.versionName = bundle->versionName().value_or("unknown");
        s.bundleIdentifier = bundle->bundleIdentifier();
    });
}

// Directory order is unspecified, so with several usable names in the folder any one of them may
// be returned. A missing folder, or one without a usable name, gives nullopt.
std::optional<std::string> readPackageChannel() {
    const auto resources = Bundle::main()->resourcePath();
    if (!resources)
        return std::nullopt;
    std::error_code error;
    fs::directory_iterator entries(*resources / "channel", error);
    if (error)
        return std::nullopt;
    std::optional<std::string> first;
    // increment(error) reports a failure through `error` in place of throwing, which ends the loop
    // with nothing found.
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        std::string name = entries->path().filename().string();
        if (name.find("DS_Store") == std::string::npos) {
            first = std::move(name);
            break;
        }
    }
    Log::info("读取-更新器-渠道-读取包体渠道-" + first.value_or(""));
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
    return ProductLineType::velkor;
}

bool AppInfo::isOversea() {
    return rawValue(productLine()) == "brenvikOversea";
}

std::string AppInfo::channelKey() {
    return isOversea() ? kOverseaChannelKey : kChannelKey;
}

std::optional<std::string> AppInfo::packageChannel() {
    auto s = state();
    std::call_once(s->packageChannelOnce, [&] { s->packageChannel = readPackageChannel(); });
    return s->packageChannel;
}

std::optional<std::string> AppInfo::savedChannel() {
    auto s = state();
    // The value is frozen at the first call; what channel() saves later does not show here.
    std::call_once(s->savedChannelOnce, [&] { s->savedChannel = Preferences::standard()->string(channelKey()); });
    return s->savedChannel;
}

std::string AppInfo::channel() {
    auto s = state();
    std::call_once(s->channelOnce, [&] {
        const auto preferences = Preferences::standard();
        const std::string key = channelKey();
        // A stored empty text counts as missing: with "abc" in the package folder, "abc" is
        // returned and replaces it.
        if (auto stored = preferences->string(key); stored && !stored->empty()) {
            s->channel = *stored;
            Log::info("读取-更新器-渠道-本地渠道-" + s->channel);
            return;
        }
        s->channel = packageChannel().value_or(isOversea() ? "global-kavo" : "gw");
        // Saving makes the choice last: on the next launch the stored text wins, even if the
        // package folder then holds another name.
        preferences->set(key, s->channel);
        Log::info("读取-更新器-渠道-包体渠道-" + s->channel);
    });
    return s->channel;
}

std::vector<ProductLineChannelData> AppInfo::allProductLineChannel() {
    ProductLineChannelData entry{ProductLineType::velkor, kOverseaChannelKey, "nochannel"};
    auto stored = Preferences::standard()->string(entry.key);
    if (!stored || stored->empty())
        return {};
    entry.value = *stored;
    Log::info("判断产品线-应用-当前有-Velkor");
    return {entry};
}

bool AppInfo::localIsSameProductLine() {
    const auto entries = allProductLineChannel();
    bool same = true;
    // The entries were collected beforehand, so removing keys does not disturb the loop; with no
    // entries the answer is true.
    for (const auto& entry : entries) {
        if (entry.productLine == productLine())
            continue;
        same = false;
        Preferences::standard()->remove(entry.key);
        Log::info("判断产品线-更新器-最后-移除其他-" + entry.key);
    }
    Log::info(std::string("判断产品线-更新器-最后-") + (same ? "true" : "false"));
    return same;
}

void AppInfo::resetForTesting() {
    std::lock_guard lock(gStateMutex);
    gState = std::make_shared<State>();
}

} // namespace VelkorUpdater
