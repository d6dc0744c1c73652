#pragma once

#include "Platform/Workspace.h"

#include <functional>
#include <string>
#include <vector>

// Records what the program asked to open; each request answers with the outcome the test set.
class FakeWorkspace final : public Workspace {
public:
    struct Request {
        std::filesystem::path application;
        WorkspaceOpenConfiguration configuration;
    };

    void openApplication(const std::filesystem::path& application, const WorkspaceOpenConfiguration& configuration,
                         OpenCompletion completion) override {
        requests.push_back({application, configuration});
        if (failure)
            completion(std::nullopt, failure);
        else
            completion(processID, std::nullopt);
    }

    void openURL(const std::string& url, std::function<void(std::optional<Error>)> completion) override {
        openedURLs.push_back(url);
        if (onOpenURL)
            onOpenURL(url);
        if (completion)
            completion(WorkspaceError::isWebURL(url)
                           ? std::nullopt
                           : std::optional(WorkspaceError::make(WorkspaceError::unsupportedURL, url)));
    }

    void openPath(const std::filesystem::path& path, std::function<void(std::optional<Error>)> completion) override {
        openedPaths.push_back(path);
        if (completion)
            completion(std::nullopt);
    }

    std::vector<Request> requests;
    std::vector<std::filesystem::path> openedPaths;
    std::vector<std::string> openedURLs;
    // Plays the browser: what happens once an address was opened.
    std::function<void(const std::string&)> onOpenURL;
    std::optional<int> processID = 4242;
    std::optional<Error> failure;
};
