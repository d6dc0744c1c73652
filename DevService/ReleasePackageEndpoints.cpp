/*
 * Copies the package pointer and the hold settings under the core's mutex, then streams the body
 * without keeping that lock. The shared pointer keeps the bytes alive if the map entry is replaced
 * meanwhile. A hold pauses the body at a set offset until a release or a stop.
 */
#include "DevService/ReleasePackageEndpoints.h"

#include <algorithm>
#include <httplib.h>

namespace DevServiceReleasePackages {

namespace {

constexpr size_t kChunk = 64 * 1024;

} // namespace

bool answer(const std::shared_ptr<DevServiceCore>& core, const httplib::Request& req, const std::string& path,
            httplib::Response& res) {
    if (!path.starts_with(kPrefix))
        return false;
    const std::string name = path.substr(kPrefix.size());
    std::shared_ptr<const std::string> package;
    std::optional<size_t> holdAfter;
    uint64_t generation = 0;
    {
        std::lock_guard lock(core->mutex);
        if (auto found = core->packages.find(name); found != core->packages.end())
            package = found->second;
        holdAfter = core->packageHoldAfter;
        generation = core->releaseGeneration;
    }
    if (req.method != "GET" || !package) {
        res.status = 404;
        res.set_content("Not Found", "text/plain");
        return true;
    }
    auto held = std::make_shared<bool>(holdAfter.has_value());
    res.set_content_provider(
        package->size(), "application/zip",
        [core, package, holdAfter, generation, held](size_t offset, size_t length, httplib::DataSink& sink) {
            // The wait gives up the mutex while it sleeps. Comparing with the generation read at
            // the request means that a release before this point still counts.
            if (*held && offset >= *holdAfter) {
                std::unique_lock lock(core->mutex);
                core->released.wait(lock, [&] { return core->stopping || core->releaseGeneration != generation; });
                if (core->stopping)
                    return false;
                *held = false;
            }
            size_t end = std::min({offset + length, offset + kChunk, package->size()});
            // With a hold at 100000 the pieces end at 65536 and 100000, and the next call waits.
            if (*held)
                end = std::min(end, *holdAfter);
            return sink.write(package->data() + offset, end - offset);
        });
    return true;
}

} // namespace DevServiceReleasePackages
