#pragma once

#include "Platform/Error.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace WorkspaceError {
inline constexpr std::string_view domain = "WorkspaceError";
enum Code : int {
    notFound = 1,
    notExecutable = 2,
    launchFailed = 3,
    // Not an http or https address.
    unsupportedURL = 4,
};
// Only web addresses are handed to the browser: nothing that a handler would take for a file or a command.
[[nodiscard]] bool isWebURL(std::string_view url);
[[nodiscard]] Error make(Code code, std::string description);
} // namespace WorkspaceError

// How an application is to be opened.
struct WorkspaceOpenConfiguration {
    bool activates = true;
    bool addsToRecentItems = false;
    bool allowsRunningApplicationSubstitution = false;
    // Without it, a request for an application that is still running from an earlier request reaches that one.
    bool createsNewApplicationInstance = false;
    bool hides = false;
    bool hidesOthers = false;
    std::vector<std::string> arguments;
};

// Starting other programs.
class Workspace {
public:
    // The process id of the running application, or the reason it did not start. Called once, on a queue of the
    // workspace's choosing.
    using OpenCompletion = std::function<void(std::optional<int> processID, std::optional<Error> error)>;

    virtual ~Workspace() = default;

    virtual void openApplication(const std::filesystem::path& application,
                                 const WorkspaceOpenConfiguration& configuration, OpenCompletion completion) = 0;

    // Hands a web address (http or https only) to the user's default browser. Whether a browser took it is not
    // known; the completion, when given, tells only whether it could be handed on, on a queue of the workspace's
    // choosing.
    virtual void openURL(const std::string& url, std::function<void(std::optional<Error>)> completion = {}) = 0;

    // Shows a local file or folder with the desktop's default handler (a folder in the file manager). Workspaces
    // that cannot do it say so.
    virtual void openPath(const std::filesystem::path& path,
                          std::function<void(std::optional<Error>)> completion = {}) {
        if (completion)
            completion(WorkspaceError::make(WorkspaceError::unsupportedURL, path.string()));
    }
};
