// Listings to table rows on the main thread: a compressed remote listing of 10 000 entries, and a local folder of
// 10 000 files with their type names from the MIME database.

#include "Module/FileTransfer/ViewModel/FileTransferRows.h"
#include "Platform/linux/LocalPlaces_linux.h"
#include "Proto/CompressedList.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr int kEntries = 10000;

const char* const kExtensions[] = {"txt", "pdf", "jpg", "docx", "zip", "mp4", "xlsx", ""};

void compressedRemoteListingToRows(benchmark::State& state) {
    VexoPb_DirectoryData data;
    for (int i = 0; i < kEntries; ++i) {
        auto* entry = data.add_entries();
        const bool folder = i % 10 == 0;
        const std::string extension = kExtensions[i % 8];
        entry->set_entry_type(folder ? vexo_pb::FT_Dir : vexo_pb::FT_File);
        entry->set_name("item-" + std::to_string(i) + (folder || extension.empty() ? "" : "." + extension));
        entry->set_size(folder ? 0 : uint64_t(i) * 1237);
        entry->set_modified_time(1700000000 + uint64_t(i) * 60);
        entry->set_full_path("C:\\Users\\me\\Documents\\" + entry->name());
        entry->set_icon_type(folder ? "folder" : extension);
    }
    VexoPb_FileDirectory listing;
    listing.set_dir_data(CompressedList::compress(data));
    for (auto _ : state) {
        auto rows = FileTransferRows::remoteListing(listing, true);
        benchmark::DoNotOptimize(rows.data());
    }
}

void localFolderToRows(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("velkor-rows-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (int i = 0; i < kEntries; ++i) {
        const std::string extension = kExtensions[i % 8];
        std::ofstream(folder / ("item-" + std::to_string(i) + (extension.empty() ? "" : "." + extension))) << i;
    }
    const LinuxLocalPlaces places;
    for (auto _ : state) {
        auto rows = FileTransferRows::localFolder(folder, &places);
        benchmark::DoNotOptimize(rows->data());
    }
    std::error_code error;
    fs::remove_all(folder, error);
}

} // namespace

BENCHMARK(compressedRemoteListingToRows)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(localFolderToRows)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
