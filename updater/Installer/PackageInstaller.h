#pragma once

#include "Platform/Error.h"
#include "Platform/InstallSystem.h"
#include "updater/Installer/InstallStep.h"
#include "updater/Installer/Installation.h"
#include "updater/Installer/PackageUnzipper.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace VelkorUpdater {

// Replaces an installation with the one a package holds, so that <root> is at every moment one complete
// installation: the package is unpacked and checked beside <root> while the program still runs, and only then is
// the program stopped and the folders swapped in one step. The replaced installation is kept as <root>.previous
// until the new program has started. Runs synchronously on the caller's thread.
class PackageInstaller final {
public:
    // The short failure texts of the log lines "安装更新失败-…".
    static constexpr std::string_view kUnpackFailed = "解压应用失败";
    static constexpr std::string_view kNothingUnpacked = "解压后没有内容";
    static constexpr std::string_view kCopyFailed = "复制应用失败";
    static constexpr std::string_view kFolderNotWritable = "安装目录不可写";
    static constexpr double kStopGraceSeconds = 2.0;

    struct Failure {
        std::string_view shortText;
        std::string detail;
        // The folder that cannot be written or replaced, when that is why.
        std::optional<std::filesystem::path> unwritableFolder = std::nullopt;
        // Why the file system refused it (ENOSPC, EDQUOT, EACCES, ...), when it did.
        int cause = 0;
    };

    PackageInstaller(Installation installation, std::shared_ptr<InstallSystem> system, InstallObserver observer = {});

    [[nodiscard]] const Installation& installation() const { return installation_; }
    void setUnpackLimits(PackageUnzipper::Limits limits) { limits_ = limits; }

    // Removes what an interrupted earlier run left beside <root>; <root> itself is always whole.
    void clearLeftovers();
    // The new program runs: the replaced installation is no longer needed to go back to.
    void removePrevious();
    // Nothing when the new installation is in place.
    [[nodiscard]] std::optional<Failure> install(const std::filesystem::path& package);
    // Puts <root>.previous back in place of a new installation whose program does not start.
    [[nodiscard]] std::optional<Error> rollback();

private:
    // Why <root> cannot be replaced, when that is known before unpacking: a read-only file system, a mount point.
    [[nodiscard]] std::optional<Failure> refusal() const;
    void notify(InstallStep step) const;
    [[nodiscard]] std::optional<std::filesystem::path> findInstallation(const std::filesystem::path& unpacked) const;
    void keepPrevious(const std::filesystem::path& replaced);

    Installation installation_;
    std::shared_ptr<InstallSystem> system_;
    InstallObserver observer_;
    PackageUnzipper::Limits limits_;
};

} // namespace VelkorUpdater
