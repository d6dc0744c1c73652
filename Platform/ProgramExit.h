#pragma once

#include <mutex>
#include <optional>
#include <shared_mutex>

// The moment the program begins to end. Work on threads nobody waits for (a walk that may hang in a network
// mount for as long as the mount hangs) enters here before it logs, posts or touches anything beyond its own
// data; once the end began it is refused and stops, so nothing of it runs while the program takes itself apart.
namespace ProgramExit {

// Held only around short steps that never block: the end waits for the passes held when it begins.
class Pass final {
public:
    explicit Pass(std::shared_lock<std::shared_mutex> lock) : lock_(std::move(lock)) {}

private:
    std::shared_lock<std::shared_mutex> lock_;
};

// Nothing once the end began.
[[nodiscard]] std::optional<Pass> enter();
[[nodiscard]] bool began();
// Called by the program once its windows and sessions are gone, before it removes its main-queue driver. Waits
// for the passes held now; later entries are refused.
void begin();
// Tests only: a later test in the same process starts from a running program again.
void resetForTesting();

} // namespace ProgramExit
