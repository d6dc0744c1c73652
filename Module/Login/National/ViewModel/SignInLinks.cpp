#include "Module/Login/National/ViewModel/SignInLinks.h"

#include "Common/Common/ProgramContext.h"
#include "Common/Storage/Network/Environment.h"
#include "Platform/Workspace.h"

std::string SignInLinks::documentURL(std::string_view name) {
    return webPageURL("/agreement/" + std::string(name) + "?type=pc&direct=1");
}

std::string SignInLinks::webPageURL(std::string_view path) {
    return Environment::webSiteURL() + std::string(path);
}

void SignInLinks::open(const std::string& url) {
    auto program = ProgramContext::current();
    if (auto workspace = program ? program->workspace() : nullptr)
        workspace->openURL(url);
}
