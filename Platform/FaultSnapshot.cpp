#include "Platform/FaultSnapshot.h"

#include "Platform/PrivateFile.h"

FaultSnapshot::~FaultSnapshot() {
    delete current_.exchange(nullptr);
}

void FaultSnapshot::prepare(const std::filesystem::path& path, std::string contents) {
    prepare(path.string(), temporaryPathFor(path), std::move(contents));
}

void FaultSnapshot::prepare(std::string path, std::string temporaryPath, std::string contents) {
    publish(new Prepared{std::move(path), std::move(temporaryPath), std::move(contents)});
}

std::string FaultSnapshot::temporaryPathFor(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    return (folder / ("." + path.filename().string() + ".fault")).string();
}

void FaultSnapshot::clear() {
    publish(nullptr);
}

void FaultSnapshot::publish(Prepared* next) {
    std::lock_guard lock(mutex_);
    Prepared* previous = current_.exchange(next);
    if (previous)
        retired_.emplace_back(previous);
    // A handler that counted itself in before the exchange may still read what it replaced.
    if (writers_.load() == 0)
        retired_.clear();
}

bool FaultSnapshot::write() const noexcept {
    writers_.fetch_add(1);
    const Prepared* prepared = current_.load();
    const bool written =
        prepared && PrivateFile::write(prepared->path.c_str(), prepared->temporaryPath.c_str(), prepared->contents);
    writers_.fetch_sub(1);
    return written;
}
