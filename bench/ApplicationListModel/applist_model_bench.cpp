// Letters and order of a device's list of 1000 applications: what a reply or an order change costs before the
// rows are built. Names mix ideographs, accented and plain Latin; a third are pinned, some never launched.

#include "Module/ApplicationList/ViewModel/ApplicationListViewModel.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

ApplicationListViewModel::Applications thousandApplications() {
    static const char* const stems[] = {"微信",        "Café Ñandú", "Microsoft Word", "网易云音乐", "Éditeur Pro",
                                        "QQ音乐 Mini", "Zoom",       "阿里云盘",       "Señor Tool", "2048"};
    ApplicationListViewModel::Applications list;
    for (int i = 0; i < 1000; ++i) {
        auto item = std::make_shared<ApplicationItemModel>();
        item->dappId = "app-" + std::to_string(i);
        item->name = std::string(stems[i % 10]) + " " + std::to_string((i * 7919) % 1000);
        if (i % 7 != 0)
            item->lastLaunchedAt = (i * 104729) % 100000;
        if (i % 3 == 0)
            item->pinedAt = i;
        list.push_back(std::move(item));
    }
    return list;
}

void lettersAndOrder(benchmark::State& state) {
    const auto order = static_cast<ApplicationListOrderType>(state.range(0));
    auto model = ApplicationListViewModel::make({}, HomeDeviceWindows{});
    model->listDataOrderType = order;
    const auto source = thousandApplications();
    // The transliterator is made once for the program; this run pays for it outside the timing.
    benchmark::DoNotOptimize(ApplicationListViewModel::makeLetter("微信"));
    for (auto _ : state) {
        model->updateApplicationList(source);
        benchmark::DoNotOptimize(model->currentDeviceApplication);
    }
}
BENCHMARK(lettersAndOrder)
    ->Arg(static_cast<int>(ApplicationListOrderType::lastOpenTime))
    ->Arg(static_cast<int>(ApplicationListOrderType::letter))
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
