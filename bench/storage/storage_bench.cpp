#include "Common/Storage/FileTransferStoreManager.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserManager.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakePreferences.h"
#include "Platform/linux/LmdbEnvironment.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

void freshSettings() {
    Preferences::setStandard(std::make_shared<FakePreferences>());
    UserManager::resetSharedForTesting();
    KeyValueStorageManager::resetSharedForTesting();
}

// A read after the first: the value comes from memory under the shared lock.
void BM_CachedSettingRead(benchmark::State& state) {
    freshSettings();
    auto& setting = KeyValueStorageManager::shared().closeImmediately;
    setting.set(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(setting.get());
}
BENCHMARK(BM_CachedSettingRead)->Repetitions(10)->ReportAggregatesOnly(true);

// A per-device setting of 20 devices: the read copies the dictionary.
void BM_CachedPerDeviceRead(benchmark::State& state) {
    freshSettings();
    auto& setting = KeyValueStorageManager::shared().remoteVoiceIsEnable;
    std::map<std::string, bool> devices;
    for (int i = 0; i < 20; ++i)
        devices["device-" + std::to_string(i)] = i % 2;
    setting.set(devices);
    for (auto _ : state)
        benchmark::DoNotOptimize(setting.get());
}
BENCHMARK(BM_CachedPerDeviceRead)->Repetitions(10)->ReportAggregatesOnly(true);

// A per-user write rewrites the signed-in user's whole dictionary (here 20 other entries).
void BM_UserLevelWrite(benchmark::State& state) {
    freshSettings();
    UserManager::shared().userID.set("42");
    auto& settings = KeyValueStorageManager::shared();
    std::map<std::string, CustomVideoConfig> configs;
    for (int i = 0; i < 20; ++i)
        configs["device-" + std::to_string(i)] = CustomVideoConfig{};
    settings.customVideoConfig.set(configs);
    settings.gameModeMouseSpeed.set({{"device-0", 5}});
    bool on = false;
    for (auto _ : state) {
        on = !on;
        settings.quickUnlockSwitch.set(on);
    }
}
BENCHMARK(BM_UserLevelWrite)->Repetitions(10)->ReportAggregatesOnly(true);

// Saving a list of 50 transfer rows into an LMDB store on disk (one durable commit per save).
void BM_TransferRecordsSave(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "velkor-bench-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    {
        auto environment = LmdbEnvironment::open(folder / "KeyValueStore");
        FileTransferStoreManager manager([environment](const std::string& id) { return environment->store(id); },
                                         [] { return std::optional<std::string>("42"); });
        std::vector<std::string> rows;
        for (int i = 0; i < 50; ++i)
            rows.push_back(R"({"index":)" + std::to_string(i) +
                           R"(,"transferType":{"local":{}},"status":{"paused":{"auto":true,"progress":0.25}},)"
                           R"("transferUrl":"file:///home/user/Documents/report.pdf","filePathsCount":0,)"
                           R"("isDirectory":false,"uuidSting":"","lastTransferedByte":1024,"totalByte":4096})");
        auto accept = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
        for (auto _ : state)
            manager.saveRecords(rows, std::nullopt, "dev", accept);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TransferRecordsSave)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
