#pragma once

#include <string_view>

namespace VelkorUpdater {

enum class UpdaterStatus { downloading, error, pause, installing, installError, complete };

[[nodiscard]] constexpr std::string_view updaterStatusName(UpdaterStatus status) {
    switch (status) {
    case UpdaterStatus::downloading:
        return "downloading";
    case UpdaterStatus::error:
        return "error";
    case UpdaterStatus::pause:
        return "pause";
    case UpdaterStatus::installing:
        return "installing";
    case UpdaterStatus::installError:
        return "installError";
    case UpdaterStatus::complete:
        return "complete";
    }
    return "";
}

} // namespace VelkorUpdater
