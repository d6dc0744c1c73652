#pragma once

#include <functional>
#include <string_view>

namespace VelkorUpdater {

// The steps of an update in their order; an observer hears each one just before it starts.
enum class InstallStep {
    download,
    digest,
    unpack,
    stagedCheck,
    programStop,
    exchange,
    keepPrevious,
    relaunch,
};

using InstallObserver = std::function<void(InstallStep)>;

[[nodiscard]] constexpr std::string_view installStepName(InstallStep step) {
    switch (step) {
    case InstallStep::download:
        return "download";
    case InstallStep::digest:
        return "digest";
    case InstallStep::unpack:
        return "unpack";
    case InstallStep::stagedCheck:
        return "stagedCheck";
    case InstallStep::programStop:
        return "programStop";
    case InstallStep::exchange:
        return "exchange";
    case InstallStep::keepPrevious:
        return "keepPrevious";
    case InstallStep::relaunch:
        return "relaunch";
    }
    return "";
}

} // namespace VelkorUpdater
