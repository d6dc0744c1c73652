#pragma once

#include "Platform/Workspace.h"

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

    std::vector<Request> requests;
    std::optional<int> processID = 4242;
    std::optional<Error> failure;
};
