#include "Common/Storage/VersionUpdateMessageManager.h"

#include "Common/Common/AppInfo.h"
#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A run of digits compared by value: leading zeros dropped, then the longer run is the larger.
int compareDigitRuns(std::string_view a, std::string_view b) {
    auto strip = [](std::string_view run) {
        size_t first = run.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view() : run.substr(first);
    };
    a = strip(a);
    b = strip(b);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    int order = a.compare(b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

} // namespace

VersionUpdateMessageManager::VersionUpdateMessageManager() : version_([] { return AppInfo::versionName(); }) {}

VersionUpdateMessageManager& VersionUpdateMessageManager::shared() {
    static auto* manager = new VersionUpdateMessageManager();
    return *manager;
}

void VersionUpdateMessageManager::setPopInfosFetch(PopInfosFetch fetch) {
    fetch_ = std::move(fetch);
}
void VersionUpdateMessageManager::setPresenter(Presenter presenter) {
    presenter_ = std::move(presenter);
}
void VersionUpdateMessageManager::setVersionProvider(std::function<std::string()> provider) {
    version_ = std::move(provider);
}

int VersionUpdateMessageManager::compareVersions(std::string_view a, std::string_view b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            size_t endA = i;
            while (endA < a.size() && isDigit(a[endA]))
                ++endA;
            size_t endB = j;
            while (endB < b.size() && isDigit(b[endB]))
                ++endB;
            if (int order = compareDigitRuns(a.substr(i, endA - i), b.substr(j, endB - j)))
                return order;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

bool VersionUpdateMessageManager::checkIsFitVersion(const std::string& versionName) {
    const std::string running = version_();
    if (compareVersions(running, versionName) < 0) {
        Log::info("开关需求-比对版本号-" + running + "少于" + versionName);
        return false;
    }
    Log::debug("开关需求-比对版本号-" + running + "大于等于" + versionName);
    return true;
}

std::optional<std::string> VersionUpdateMessageManager::getLastVersion() {
    auto record = KeyValueStorageManager::shared().updateMessageVerson.get();
    if (!record || record->empty() || record->back().empty()) {
        Log::debug("开关需求-拿不到最后版本");
        return std::nullopt;
    }
    const std::string version = record->back().begin()->first;
    Log::debug("开关需求-拿到最后的版本-" + version);
    return version;
}

std::pair<bool, std::optional<std::string>> VersionUpdateMessageManager::findShownVersion() {
    auto record = KeyValueStorageManager::shared().updateMessageVerson.get();
    if (!record)
        return {false, std::nullopt};
    for (auto it = record->rbegin(); it != record->rend(); ++it)
        if (!it->empty() && it->begin()->second)
            return {true, it->begin()->first};
    for (const auto& entry : *record)
        if (!entry.empty())
            return {false, entry.begin()->first};
    return {false, std::nullopt};
}

void VersionUpdateMessageManager::saveShowRecord(const std::string& version, bool shown) {
    auto& setting = KeyValueStorageManager::shared().updateMessageVerson;
    auto record = setting.get();
    const std::map<std::string, bool> entry{{version, shown}};
    if (!record) {
        setting.set(std::vector{entry});
        return;
    }
    for (auto& existing : *record) {
        if (existing.count(version)) {
            existing = entry;
            setting.set(record);
            return;
        }
    }
    record->push_back(entry);
    setting.set(record);
}

void VersionUpdateMessageManager::showVersionAlert(const std::optional<PopUpInfos>& infos,
                                                   const std::string& saveVersion) {
    Log::debug("开关需求-查询后台配置-结果-infos:" + std::to_string(infos ? infos->size() : 0) +
               "-save:" + saveVersion);
    if (infos && !infos->empty() && presenter_.homePageInFront && presenter_.present && presenter_.homePageInFront()) {
        saveShowRecord(saveVersion, true);
        presenter_.present(*infos);
        return;
    }
    saveShowRecord(saveVersion, false);
}

void VersionUpdateMessageManager::fetchingPopInfos() {
    Log::debug("开关需求-查询弹框配置");
    if (isLoading_)
        return;
    const std::string running = version_();
    std::optional<std::string> source;
    std::string save = running;

    auto& settings = KeyValueStorageManager::shared();
    if (!settings.updateMessageStart.get()) {
        // Set before the request, whatever its outcome: only the very first run counts as a new installation.
        settings.updateMessageStart.set(true);
        Log::debug("开关需求-判断-首次安装用户-version:" + running);
    } else {
        auto last = getLastVersion();
        // Running a lower version than the last recorded one (a downgrade): nothing to announce.
        if (last && !checkIsFitVersion(*last))
            return;
        auto [shown, local] = findShownVersion();
        if (shown) {
            if (local == running) {
                Log::debug("开关需求-判断-历史有展示，是当前版本展示过-version:" + running + "-local:" + *local);
                return;
            }
            Log::debug("开关需求-判断-历史有展示，不是当前版本-version:" + running + "-local:" + local.value_or(""));
            source = local;
        } else if (local) {
            Log::debug("开关需求-判断-历史无展示，拿第一个数据-version:" + running + "-local:" + *local);
            source = local;
        } else {
            Log::debug("开关需求-判断-历史无展示，完全无数据-version:" + running);
            source = running;
        }
    }
    Log::debug("开关需求-判断-最后结果-source:" + source.value_or("") + "-save:" + save);

    isLoading_ = true;
    auto reply = fetch_ ? fetch_(source)
                        : Promise<VersionUpdateMessage>::rejected(
                              Error("VersionUpdateMessage", 1, "no what's-new request is installed"));
    reply.observe([this, save](const Promise<VersionUpdateMessage>::Result& result) {
        isLoading_ = false;
        if (const auto* error = std::get_if<Error>(&result)) {
            Log::error("开关需求-查询后台配置-error - " + error->description());
            return;
        }
        const auto& message = std::get<VersionUpdateMessage>(result);
        std::optional<PopUpInfos> infos;
        if (message.popUps) {
            infos.emplace();
            for (const auto& info : *message.popUps)
                if (info.enable.value_or(false))
                    infos->push_back(info);
        }
        showVersionAlert(infos, save);
    });
}
