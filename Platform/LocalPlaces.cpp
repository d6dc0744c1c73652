/*
 * Keeps the process-wide LocalPlaces behind a mutex and creates an empty fallback at the first
 * request without one, so shared never returns null.
 */
#include "Platform/LocalPlaces.h"

#include <mutex>

namespace {

class NoPlaces final : public LocalPlaces {
public:
    std::string userShortName() const override { return {}; }
    std::optional<std::filesystem::path> standardFolder(Folder) const override { return std::nullopt; }
    std::vector<std::filesystem::path> mountedVolumes() const override { return {}; }
    std::optional<std::string> typeDescription(const std::filesystem::path&, bool) const override {
        return std::nullopt;
    }
};

std::mutex gMutex;
std::shared_ptr<LocalPlaces> gShared;

} // namespace

std::shared_ptr<LocalPlaces> LocalPlaces::shared() {
    std::lock_guard lock(gMutex);
    // Passing null to setShared leads here as well and brings the fallback back.
    if (!gShared)
        gShared = std::make_shared<NoPlaces>();
    return gShared;
}

void LocalPlaces::setShared(std::shared_ptr<LocalPlaces> places) {
    std::lock_guard lock(gMutex);
    gShared = std::move(places);
}
